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

namespace {

// Per session ("Local\"), and per temporary folder, so copies with their own temporary folders (the tests give
// each one its own) don't stop each other. Paths ignore letter case on Windows.
Result<std::wstring> instanceName() {
  auto digest = Hash{"sha256", ""}.sum(asciiLower(tempDir()));
  if (!digest) return digest.error();
  return toWide("Local\\TavoroInstaller-" + digest.value().substr(0, 16));
}

}  // namespace

Result<std::optional<HeldLock>> HeldLock::takeInstance() {
  auto name = instanceName();
  if (!name) return name.error();
  // Shared memory of one process id: whoever creates it holds the lock, and a second copy reads from it whose
  // window to bring to the front. The system drops it with the holder's last handle.
  const HANDLE shared =
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD), name.value().c_str());
  if (!shared) return Error("lock " + toUTF8(name.value()) + ": " + lastErrorText("CreateFileMappingW"));
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(shared);
    return std::optional<HeldLock>();
  }
  if (void* view = MapViewOfFile(shared, FILE_MAP_WRITE, 0, 0, sizeof(DWORD))) {
    *static_cast<DWORD*>(view) = GetCurrentProcessId();
    UnmapViewOfFile(view);
  }
  return std::optional<HeldLock>(HeldLock(reinterpret_cast<std::intptr_t>(shared), ""));
}

std::optional<unsigned long> HeldLock::instanceHolder() {
  auto name = instanceName();
  if (!name) return std::nullopt;
  const UniqueHandle shared(OpenFileMappingW(FILE_MAP_READ, FALSE, name.value().c_str()));
  if (!shared) return std::nullopt;
  void* view = MapViewOfFile(shared.get(), FILE_MAP_READ, 0, 0, sizeof(DWORD));
  if (!view) return std::nullopt;
  const DWORD pid = *static_cast<const DWORD*>(view);
  UnmapViewOfFile(view);
  if (pid == 0) return std::nullopt;  // the holder has not written it yet
  return pid;
}

void HeldLock::release() {
  if (handle_ == -1) return;
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
}

}  // namespace tavoro
