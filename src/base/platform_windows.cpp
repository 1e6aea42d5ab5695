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

}  // namespace tavoro
