/*
 * Supplies ExclusiveFile's create, write, rewind and close steps through Win32 calls, turning a
 * failed call into an error built from the step, the path and the system text.
 */
#include "base/exclusive_file.h"
#include "base/utf16_windows.h"
#include "base/win32.h"

namespace tavoro {
namespace {

HANDLE asHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

Error lastError(const char* verb, const char* api, const std::string& path) {
  return Error(std::string(verb) + " " + path + ": " + lastErrorText(api));
}

}  // namespace

Result<std::intptr_t> ExclusiveFile::openNew(const std::string& path) {
  // CREATE_NEW fails for any existing name; FILE_FLAG_OPEN_REPARSE_POINT keeps a link at the name from being
  // followed, so the link itself counts as the existing name.
  const HANDLE file = CreateFileW(winPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lastError("create", "CreateFileW", path);
  return reinterpret_cast<std::intptr_t>(file);
}

Result<void> ExclusiveFile::writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit length, so larger input goes out in pieces of at most 1 GiB: 2.5
    // GiB needs at least three calls, of 1, 1 and 0.5 GiB.
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(asHandle(handle_), bytes.data(), chunk, &written, nullptr))
      return lastError("write", "WriteFile", path_);
    bytes.remove_prefix(written);
  }
  return {};
}

Result<void> ExclusiveFile::rewind() {
  LARGE_INTEGER start{};
  // SetEndOfFile cuts at the current position, so the move to offset 0 must come first; if the
  // move fails, || skips the cut and the contents stay.
  if (!SetFilePointerEx(asHandle(handle_), start, nullptr, FILE_BEGIN) || !SetEndOfFile(asHandle(handle_)))
    return lastError("truncate", "SetEndOfFile", path_);
  return {};
}

Result<void> ExclusiveFile::closeHandle() {
  if (!CloseHandle(asHandle(handle_))) return lastError("close", "CloseHandle", path_);
  return {};
}

}  // namespace tavoro
