#include "base/temp_file.h"
#include "base/utf16_windows.h"
#include "base/win32.h"

namespace tavoro {

CreateStatus createNewFile(const std::string& path, std::string& error) {
  // CREATE_NEW fails for an existing name, so two runs never share a file.
  UniqueHandle file(CreateFileW(winPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
  if (file) return CreateStatus::created;
  const DWORD code = GetLastError();
  if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return CreateStatus::exists;
  error = windowsErrorText("CreateFileW", code) + " (" + path + ")";
  return CreateStatus::failed;
}

}  // namespace tavoro
