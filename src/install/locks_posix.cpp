#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/paths.h"
#include "base/platform.h"
#include "install/locks.h"

namespace tavoro {
namespace {

Error lockError(const std::string& path) {
  return Error("lock " + path + ": " + systemErrorText(std::error_code(errno, std::generic_category())));
}

// True when `fd` is still the file at `path`: a holder that released the lock meanwhile has removed it.
bool stillThere(int fd, const std::string& path) {
  struct stat held {
  }, named{};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

Result<std::optional<HeldLock>> HeldLock::takeFile(const std::string& path) {
  for (;;) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return lockError(path);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool busy = errno == EWOULDBLOCK;
      Error failed = lockError(path);
      ::close(fd);
      if (busy) return std::optional<HeldLock>();
      return failed;
    }
    // The previous holder may have removed the file between our open and our lock; we would then hold a lock
    // nobody else can see, so we start over on the file now at that name.
    if (stillThere(fd, path)) return std::optional<HeldLock>(HeldLock(fd, path));
    ::close(fd);
  }
}

Result<std::optional<HeldLock>> HeldLock::takeInstance() {
  return takeFile(joinPath({tempDir(), "tavoro-installer.lock"}));
}

// Nothing outside Windows brings another program's window to the front, so the holder is not recorded.
std::optional<unsigned long> HeldLock::instanceHolder() { return std::nullopt; }

void HeldLock::release() {
  if (handle_ == -1) return;
  // Removed while still locked, so no other process can lock the old file after we let go of it.
  ::unlink(path_.c_str());
  ::close(static_cast<int>(handle_));
  handle_ = -1;
}

}  // namespace tavoro
