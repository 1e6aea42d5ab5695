#include "base/platform.h"

#include "base/paths.h"
#include "base/utf16_windows.h"
#include "base/win32.h"

namespace tavoro {

// argv comes from the C runtime in the ANSI code page, which garbles Korean; the UTF-16 command line is the
// original. argv is only the fall-back for the (out of memory) case where it can't be split.
std::vector<std::string> commandLineArgs(int argc, char** argv) {
  int n = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
  const LocalMemory owner(wide);
  if (!wide) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> args;
  for (int i = 1; i < n; ++i) args.push_back(toUTF8(wide[i]));
  return args;
}

std::optional<std::string> getEnv(const std::string& name) {
  const std::wstring wname = toWide(name);
  std::wstring value(256, L'\0');
  for (;;) {
    // 0 means either "not set" or "set to the empty text"; only the last error tells them apart.
    SetLastError(0);
    const DWORD n = GetEnvironmentVariableW(wname.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (n < value.size()) return toUTF8(std::wstring_view(value.data(), n));
    value.resize(n);  // n is the size needed, terminator included; the value may grow again meanwhile
  }
}

std::string exePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) return toUTF8(std::wstring_view(path.data(), n));
    if (path.size() >= 32768) return {};  // longer than any Windows path: something is wrong
    path.resize(path.size() * 2);         // truncated: a full buffer is the only sign
  }
}

std::string tempDir() {
  const DWORD size = GetTempPathW(0, nullptr);  // the size needed, terminator included
  std::wstring path(size, L'\0');
  const DWORD n = size ? GetTempPathW(size, path.data()) : 0;
  if (n == 0 || n >= size) return ".";  // the system always has a fall-back, so this is not expected
  path.resize(n);
  return cleanPath(toUTF8(path));  // drops the trailing backslash, keeps a bare "C:\"
}

std::string systemFolder() {
  wchar_t path[MAX_PATH];
  const UINT n = GetSystemDirectoryW(path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  return toUTF8(std::wstring_view(path, n));
}

// Never std::filesystem::absolute: MinGW's makes "\\host\share\x" a path on the current drive and mangles
// the extended-length form.
std::string absoluteText(const std::string& path) {
  const std::wstring wide = toWide(path);
  if (wide.empty()) return {};
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  const DWORD n = size ? GetFullPathNameW(wide.c_str(), size, full.data(), nullptr) : 0;
  if (n == 0 || n >= size) return {};
  full.resize(n);
  return fromWinPath(full);
}

// MinGW's directory_iterator can't open a folder past 260 characters; FindFirstFileExW takes the long form.
std::optional<std::vector<std::string>> folderNames(const std::string& dir) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileExW(winPath(joinPath({dir, "*"})).c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<std::string> names;
  do {
    const std::wstring_view name(found.cFileName);
    if (name != L"." && name != L"..") names.push_back(toUTF8(name));
  } while (FindNextFileW(search, &found));
  const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(search);
  if (!complete) return std::nullopt;
  return names;
}

// The attribute is read and set on the file itself: std::filesystem's permissions go through the C runtime,
// which refuses the extended-length form of long paths.
std::optional<std::filesystem::perms> fileMode(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(winPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  using std::filesystem::perms;
  return attributes & FILE_ATTRIBUTE_READONLY ? perms::all & ~(perms::owner_write | perms::group_write | perms::others_write)
                                              : perms::all;
}

std::error_code setFileMode(const std::string& path, std::filesystem::perms mode) {
  const std::wstring wide = winPath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::error_code(static_cast<int>(GetLastError()), std::system_category());
  const bool readOnly = (mode & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
  const DWORD wanted = readOnly ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY;
  if (wanted == attributes || SetFileAttributesW(wide.c_str(), wanted)) return {};
  return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

// std::filesystem::rename can't replace a file on every Windows.
std::error_code renameOver(const std::string& from, const std::string& to) {
  if (MoveFileExW(winPath(from).c_str(), winPath(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return {};
  return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

std::error_code probeNewFile(const std::string& path) {
  const HANDLE file = CreateFileW(winPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT,
                                  nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::error_code(static_cast<int>(GetLastError()), std::system_category());
  CloseHandle(file);  // deletes it
  return {};
}

fileErrorMeaning meaningOf(const std::error_code& ec) {
  fileErrorMeaning m;
  if (ec.category() != std::system_category()) {  // the C runtime's errno values
    m.denied = ec == std::errc::permission_denied;
    m.full = ec == std::errc::no_space_on_device;
    return m;
  }
  const auto code = static_cast<DWORD>(ec.value());
  m.held = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION || code == ERROR_USER_MAPPED_FILE;
  m.denied = code == ERROR_ACCESS_DENIED || code == ERROR_WRITE_PROTECT;
  m.full = code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL;
  return m;
}

}  // namespace tavoro
