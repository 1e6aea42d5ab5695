#include "base/utf16_windows.h"

#include <climits>

#include "base/win32.h"

namespace tavoro {

// Invalid input is converted with U+FFFD in place of the bad bytes, not refused (no MB_ERR_INVALID_CHARS /
// WC_ERR_INVALID_CHARS): refusing would turn the whole text into "", and an empty path or message is worse
// than one odd character. Our own texts and manifest JSON are valid UTF-8 anyway.
std::wstring toWide(std::string_view utf8) {
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string toUTF8(std::wstring_view wide) {
  if (wide.empty() || wide.size() > INT_MAX) return {};
  const int size = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

std::string fileSystemUpper(std::string_view utf8) {
  const std::wstring wide = toWide(utf8);
  if (wide.empty()) return std::string(utf8);
  std::wstring upper(wide.size(), L'\0');  // upper-casing keeps the length of UTF-16 text
  const int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), static_cast<int>(wide.size()),
                              upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0);
  if (n <= 0) return std::string(utf8);
  upper.resize(static_cast<std::size_t>(n));
  return toUTF8(upper);
}

std::string systemMessage(unsigned long code) {
  DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  // WinHTTP's codes (12001..12999) have their texts in winhttp.dll, not in the system's table.
  HMODULE source = nullptr;
  if (code >= 12000 && code < 13000) source = GetModuleHandleW(L"winhttp.dll");
  if (source) flags |= FORMAT_MESSAGE_FROM_HMODULE;
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(flags, source, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  const LocalMemory owner(text);
  std::wstring_view message(text, n);
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ' ||
                              message.back() == L'.'))
    message.remove_suffix(1);
  if (message.empty()) return "오류 코드 " + std::to_string(code);
  return toUTF8(message);
}

std::string windowsErrorText(const char* api, unsigned long code) {
  return std::string(api) + ": " + systemMessage(code);
}

std::string lastErrorText(const char* api) { return windowsErrorText(api, GetLastError()); }

}  // namespace tavoro
