// Paths past the old 260-character limit. The W file functions take them in the extended-length form
// ("\\?\C:\...", "\\?\UNC\server\share\..."), which the system passes on without cleaning, so winPath makes a
// long path absolute and clean first, as the system would have done with the ordinary form.
//
// std::filesystem asks the C runtime's _wstat64 what is at a path, and msvcrt.dll refuses every path that holds
// a "?" as a wildcard: an extended-length path would read as "nothing there", and a file about to be replaced
// would count as missing. That function is reached through its import pointer, so this file provides the
// pointer itself: extended-length paths are answered from GetFileAttributesExW, all others go on to msvcrt.dll.
// The definition is linked because paths.cpp needs winPath from this same file.

#include <sys/stat.h>

#include <cerrno>
#include <cwchar>

#include "base/utf16_windows.h"
#include "base/win32.h"

namespace tavoro {
namespace {

constexpr std::wstring_view kExtended = L"\\\\?\\";
constexpr std::wstring_view kExtendedUNC = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevice = L"\\\\.\\";

// Folder names are held to MAX_PATH - 12 (room for an 8.3 file name inside), files to MAX_PATH - 1.
constexpr std::size_t kOrdinaryLimit = MAX_PATH - 12;

bool startsWith(std::wstring_view s, std::wstring_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool isExtended(std::wstring_view path) { return startsWith(path, kExtended); }

__time64_t unixTime(const FILETIME& ft) {
  const ULONGLONG ticks = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return static_cast<__time64_t>((ticks - 116444736000000000ULL) / 10000000ULL);  // 100 ns ticks since 1601
}

int statExtended(const wchar_t* path, struct _stat64* st) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) {
    const DWORD error = GetLastError();
    errno = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? EACCES : ENOENT;
    return -1;
  }
  *st = {};
  const bool folder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
  unsigned short mode = _S_IREAD | (folder ? _S_IFDIR | _S_IEXEC : _S_IFREG);
  if (!(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) mode |= _S_IWRITE;
  st->st_mode = static_cast<unsigned short>(mode | ((mode & 0700) >> 3) | ((mode & 0700) >> 6));  // as msvcrt
  st->st_nlink = 1;
  st->st_size = static_cast<__int64>((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
  st->st_atime = unixTime(data.ftLastAccessTime);
  st->st_mtime = unixTime(data.ftLastWriteTime);
  st->st_ctime = unixTime(data.ftCreationTime);
  return 0;
}

using StatFunction = int(__cdecl*)(const wchar_t*, struct _stat64*);

int __cdecl statAnyPath(const wchar_t* path, struct _stat64* st) {
  if (path && isExtended(path)) return statExtended(path, st);
  static const auto runtime = reinterpret_cast<StatFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"msvcrt.dll"), "_wstat64")));
  if (!runtime) {
    errno = ENOENT;
    return -1;
  }
  return runtime(path, st);
}

}  // namespace

std::wstring winPath(std::string_view utf8) {
  std::wstring path = toWide(utf8);
  if (path.size() < kOrdinaryLimit || isExtended(path) || startsWith(path, kDevice)) return path;
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  const DWORD n = size ? GetFullPathNameW(path.c_str(), size, full.data(), nullptr) : 0;
  if (n == 0 || n >= size) return path;  // the system can't make sense of it: its own error will say so
  full.resize(n);
  if (startsWith(full, L"\\\\")) return std::wstring(kExtendedUNC) + full.substr(2);
  return std::wstring(kExtended) + full;
}

std::string fromWinPath(std::wstring_view path) {
  if (startsWith(path, kExtendedUNC)) return "\\\\" + toUTF8(path.substr(kExtendedUNC.size()));
  if (isExtended(path)) return toUTF8(path.substr(kExtended.size()));
  return toUTF8(path);
}

}  // namespace tavoro

// The import pointer through which libstdc++ calls _wstat64 (see the top of this file).
extern "C" tavoro::StatFunction __imp__wstat64;
tavoro::StatFunction __imp__wstat64 = tavoro::statAnyPath;
