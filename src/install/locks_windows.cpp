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
