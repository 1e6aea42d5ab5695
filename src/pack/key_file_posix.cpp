#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/paths.h"
#include "pack/key_file.h"

namespace tavoro {
namespace {

Error systemError(const char* call, const std::string& path) {
  return Error(std::string(call) + " " + path + ": " + std::strerror(errno));
}

}  // namespace

Result<void> createOwnerOnlyFile(const std::string& path, std::string_view bytes) {
  // O_EXCL refuses an existing file and a link of any kind; fchmod makes the mode exactly 0600 whatever the
  // umask took away, so the owner can still read the key back.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return systemError("open", path);
  bool ok = fchmod(fd, 0600) == 0;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  if (ok) return close(fd) == 0 ? Result<void>() : systemError("close", path);
  const Error failure = systemError("write", path);
  close(fd);
  removeQuietly(path);
  return failure;
}

}  // namespace tavoro
