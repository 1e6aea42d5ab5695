#pragma once
// Locks between processes: one installer at a time per game folder, and one running copy of the program per
// user session and temporary folder. The system drops a lock when its holder ends in any way, also when it is
// killed, so a lock never outlives a crashed run.

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"

namespace tavoro {

/// The lock file an installer holds in the game folder while it writes there.
inline constexpr const char* kGameFolderLockName = "tavoro-install.lock";

struct lockAttempt;

/// A lock this process holds until the object goes; released (and its lock file removed) on destruction.
class HeldLock {
 public:
  HeldLock(HeldLock&& other) noexcept;
  HeldLock& operator=(HeldLock&& other) noexcept;
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  ~HeldLock();

  /// The lock file at `path`, created when missing and held with an exclusive lock (flock on POSIX, a handle
  /// shared with nobody on Windows). Any regular file of that name counts as a lock file (a killed run's); a link,
  /// a reparse point or a folder there is never followed, written or deleted. Fails with "lock PATH: system text".
  static Result<lockAttempt> takeFile(const std::string& path);

  /// The lock of one running copy per user session and temporary folder: on Windows the named shared memory
  /// "Local\TavoroInstaller-<digest of the temporary folder's path>", which holds the holder's process id; the
  /// lock file "tavoro-installer.lock" in the temporary folder elsewhere. None when another copy holds it.
  static Result<std::optional<HeldLock>> takeInstance();

  /// The process id of the copy holding the instance lock, so a second copy can bring its window to the front;
  /// none when no copy holds it or it can't be read (always outside Windows).
  static std::optional<unsigned long> instanceHolder();

 private:
  // A handle of -1 is none: an invalid descriptor on POSIX, INVALID_HANDLE_VALUE on Windows (a mutex that
  // could not be made is stored as -1 too).
  HeldLock(std::intptr_t handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  void release();  // the platform part

  std::intptr_t handle_ = -1;
  std::string path_;  // the lock file removed on release; empty for a mutex
};

/// What taking a lock file gave when the system did not fail.
struct lockAttempt {
  std::optional<HeldLock> lock;  ///< none when another process holds it, or when notAFile
  bool notAFile = false;         ///< the name is taken by a link, a reparse point or a folder
};

/// The game folder's lock (created with the folder when missing). A second installer on the same folder gets
/// "다른 설치 프로그램이 이 게임 폴더를 쓰고 있습니다."; a name that is not a regular file gets "게임 폴더의 잠금
/// 파일(tavoro-install.lock)을 쓸 수 없습니다.\n그 파일을 지운 뒤 다시 실행해 주세요."; a lock file that can't be
/// made fails with a Korean text naming the cause; a folder on a network share that can't be reached fails as
/// reachShare says.
Result<HeldLock> lockGameFolder(const std::string& gameDir);

}  // namespace tavoro
