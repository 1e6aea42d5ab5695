#include "base/casefold.h"
#include "base/hash.h"
#include "base/paths.h"
#include "base/platform.h"
#include "base/strutil.h"
#include "base/utf16_windows.h"
#include "base/win32.h"
#include "install/containment.h"
#include "install/locks.h"

namespace tavoro {

namespace {

// True when what the handle opened is a regular file at `path` itself: not a folder, not a reparse point (a link
// or junction, which FILE_FLAG_OPEN_REPARSE_POINT opens as itself), and not reached through a Unix symlink, which
// wine follows whatever the flags say: then the name resolves to the link's target, not to `path`.
bool isOwnRegularFile(HANDLE file, const std::string& path) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag)) return false;
  if (tag.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  // Opened again without any access, which the handle's sharing does not refuse.
  const auto opened = resolvedPath(path);
  const auto folder = resolvedPath(parentDir(path));
  return opened && folder && fileNameFold(*opened) == fileNameFold(joinPath({*folder, baseName(path)}));
}

}  // namespace

Result<lockAttempt> HeldLock::takeFile(const std::string& path) {
  // Shared with nobody, so a second open fails while we hold it. Not FILE_FLAG_DELETE_ON_CLOSE: the file is
  // marked for deletion only once it is known to be ours (see release), so a planted link loses nothing.
  UniqueHandle file(CreateFileW(winPath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION) return lockAttempt{};
    if (isDir(path)) return lockAttempt{std::nullopt, true};
    return Error("lock " + path + ": " + windowsErrorText("CreateFileW", error));
  }
  if (!isOwnRegularFile(file.get(), path)) return lockAttempt{std::nullopt, true};
  return lockAttempt{HeldLock(reinterpret_cast<std::intptr_t>(file.release()), path), false};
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
  // The lock file goes with the handle that was checked to be it. A run killed before this leaves a regular
  // file of that name, which the next run takes as its own.
  if (!path_.empty()) {
    FILE_DISPOSITION_INFO remove{TRUE};
    SetFileInformationByHandle(reinterpret_cast<HANDLE>(handle_), FileDispositionInfo, &remove, sizeof remove);
  }
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
}

}  // namespace tavoro
