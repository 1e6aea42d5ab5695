#include "base/hash.h"
#include "base/platform.h"
#include "base/strutil.h"
#include "base/utf16_windows.h"
#include "base/win32.h"
#include "install/locks.h"

namespace tavoro {

Result<std::optional<HeldLock>> HeldLock::takeFile(const std::string& path) {
  // Shared with nobody, so a second open fails while we hold it; the system deletes the file when the handle
  // closes, also when the process is killed.
  const HANDLE file = CreateFileW(toWide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file != INVALID_HANDLE_VALUE) return std::optional<HeldLock>(HeldLock(reinterpret_cast<std::intptr_t>(file), ""));
  if (GetLastError() == ERROR_SHARING_VIOLATION) return std::optional<HeldLock>();
  return Error("lock " + path + ": " + lastErrorText("CreateFileW"));
}

Result<std::optional<HeldLock>> HeldLock::takeInstance() {
  // Per session ("Local\"), and per temporary folder, so copies with their own temporary folders (the tests
  // give each one its own) don't stop each other. Paths ignore letter case on Windows.
  auto digest = Hash{"sha256", ""}.sum(asciiLower(tempDir()));
  if (!digest) return digest.error();
  const std::string name = "Local\\TavoroInstaller-" + digest.value().substr(0, 16);
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, toWide(name).c_str());
  if (!mutex) return Error("lock " + name + ": " + lastErrorText("CreateMutexW"));
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return std::optional<HeldLock>();
  }
  return std::optional<HeldLock>(HeldLock(reinterpret_cast<std::intptr_t>(mutex), ""));
}

void HeldLock::release() {
  if (handle_ == -1) return;
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
}

}  // namespace tavoro
