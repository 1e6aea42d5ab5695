#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/exclusive_file.h"
#include "base/paths.h"

namespace tavoro {
namespace {

Error systemError(const char* verb, const std::string& path) {
  return Error(std::string(verb) + " " + path + ": " +
               systemErrorText(std::error_code(errno, std::generic_category())));
}

}  // namespace

Result<std::intptr_t> ExclusiveFile::openNew(const std::string& path) {
  // O_EXCL also fails for a link at the name, even one leading nowhere; O_NOFOLLOW says so twice.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return systemError("create", path);
  return std::intptr_t{fd};
}

Result<void> ExclusiveFile::writeAll(std::string_view bytes) {
  const int fd = static_cast<int>(handle_);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return systemError("write", path_);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

Result<void> ExclusiveFile::rewind() {
  const int fd = static_cast<int>(handle_);
  if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) return systemError("truncate", path_);
  return {};
}

Result<void> ExclusiveFile::closeHandle() {
  // The descriptor is gone after close() even when it reports an error, so it is never retried.
  if (::close(static_cast<int>(handle_)) != 0 && errno != EINTR) return systemError("close", path_);
  return {};
}

}  // namespace tavoro
