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

Result<lockAttempt> HeldLock::takeFile(const std::string& path) {
  for (;;) {
    // O_NONBLOCK: a FIFO planted at the name must not block the open.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
      if (errno == ELOOP || errno == EISDIR) return lockAttempt{std::nullopt, true};
      return lockError(path);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return lockAttempt{std::nullopt, true};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool busy = errno == EWOULDBLOCK;
      Error failed = lockError(path);
      ::close(fd);
      if (busy) return lockAttempt{};
      return failed;
    }
    // The previous holder may have removed the file between our open and our lock; we would then hold a lock
    // nobody else can see, so we start over on the file now at that name.
    if (stillThere(fd, path)) return lockAttempt{HeldLock(fd, path), false};
    ::close(fd);
  }
}

Result<std::optional<HeldLock>> HeldLock::takeInstance() {
  const std::string path = joinPath({tempDir(), "tavoro-installer.lock"});
  auto taken = takeFile(path);
  if (!taken) return taken.error();
  if (taken.value().notAFile) return Error("lock " + path + ": not a regular file");
  return std::move(taken.value().lock);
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
