#include <vector>

#include "base/paths.h"
#include "base/utf16_windows.h"
#include "base/win32.h"
#include "install/containment.h"

namespace tavoro {

namespace {

// The file's name on its volume (FileNameInfo, links resolved), on the volume `existing` names: what stands in
// where wine's GetFinalPathNameByHandleW, which holds its answer to MAX_PATH, can't answer for a long path.
std::optional<std::string> nameOnVolume(HANDLE file, const std::string& existing) {
  std::vector<char> buffer(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
  if (!GetFileInformationByHandleEx(file, FileNameInfo, info, static_cast<DWORD>(buffer.size()))) return std::nullopt;
  const std::string abs = mustAbs(existing);
  const std::string volume = abs.size() >= 2 && abs[1] == ':' ? abs.substr(0, 2) : "\\";  // "\\host\share\..."
  return cleanPath(volume + toUTF8(std::wstring_view(info->FileName, info->FileNameLength / sizeof(wchar_t))));
}

}  // namespace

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
    if (n == 0) return nameOnVolume(file.get(), existing);
    if (n < buffer.size()) {
      // The answer has the extended-length form; the rest of the program compares the plain one.
      return fromWinPath(std::wstring_view(buffer.data(), n));
    }
    buffer.resize(n);
  }
}

}  // namespace tavoro
