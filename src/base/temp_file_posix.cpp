#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/paths.h"
#include "base/temp_file.h"

namespace tavoro {

CreateStatus createNewFile(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return CreateStatus::created;
  }
  if (errno == EEXIST) return CreateStatus::exists;
  error = "open " + path + ": " + systemErrorText(std::error_code(errno, std::generic_category()));
  return CreateStatus::failed;
}

}  // namespace tavoro
