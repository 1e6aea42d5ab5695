#include <vector>

#include "base/utf16_windows.h"
#include "base/win32.h"
#include "install/containment.h"

namespace tavoro {

std::optional<std::string> resolvedPath(const std::string& existing) {
  // Opening the path follows every link on it; the handle then names the file or folder it really is.
  // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened; no access is asked for, so nothing is locked.
  UniqueHandle file(CreateFileW(winPath(existing).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) return std::nullopt;
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return std::nullopt;
    if (n < buffer.size()) {
      // The answer has the extended-length form; the rest of the program compares the plain one.
      return fromWinPath(std::wstring_view(buffer.data(), n));
    }
    buffer.resize(n);
  }
}

}  // namespace tavoro
