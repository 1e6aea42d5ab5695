#include "install/locks.h"

#include <utility>

#include "base/paths.h"

namespace tavoro {

HeldLock::HeldLock(HeldLock&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), path_(std::move(other.path_)) {}

HeldLock& HeldLock::operator=(HeldLock&& other) noexcept {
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
  if (auto made = createDirs(gameDir); !made) return withCause(kCantLock, made.error());
  auto lock = HeldLock::takeFile(joinPath({gameDir, kGameFolderLockName}));
  if (!lock) return withCause(kCantLock, lock.error());
  if (!lock.value()) return Error("다른 설치 프로그램이 이 게임 폴더를 쓰고 있습니다.");
  return std::move(*lock.value());
}

}  // namespace tavoro
