/*
 * Hands lock ownership from one object to another and takes the lock of a game folder. A
 * moved-from object keeps handle -1, meaning none, so one lock never has two owners.
 */
#include "install/locks.h"

#include <utility>

#include "base/paths.h"

namespace tavoro {

HeldLock::HeldLock(HeldLock&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), path_(std::move(other.path_)) {}

HeldLock& HeldLock::operator=(HeldLock&& other) noexcept {
  // Without this test, assigning an object to itself would release the lock it holds.
  if (this != &other) {
    release();
    handle_ = std::exchange(other.handle_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

HeldLock::~HeldLock() { release(); }

Result<HeldLock> lockGameFolder(const std::string& gameDir) {
  constexpr const char* kCantLock = "게임 폴더에 설치를 시작하지 못했습니다. 폴더의 권한을 확인해 주세요.";
  if (auto reached = reachShare(gameDir); !reached) return reached.error();
  // The lock file lives in this folder, so the folder has to exist first.
  if (auto made = createDirs(gameDir); !made) return withCause(kCantLock, made.error());
  auto taken = HeldLock::takeFile(joinPath({gameDir, kGameFolderLockName}));
  if (!taken) return withCause(kCantLock, taken.error());
  // Tested before the lock, which is empty in this case too and would wrongly blame another
  // installer.
  if (taken.value().notAFile)
    return Error("게임 폴더의 잠금 파일(tavoro-install.lock)을 쓸 수 없습니다.\n그 파일을 지운 뒤 다시 실행해 주세요.");
  if (!taken.value().lock) return Error("다른 설치 프로그램이 이 게임 폴더를 쓰고 있습니다.");
  return std::move(*taken.value().lock);
}

}  // namespace tavoro
