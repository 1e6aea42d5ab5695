// Standard streams on Windows. A console gets UTF-16 through WriteConsoleW/ReadConsoleW, whatever its code
// page; a pipe or file gets the UTF-8 bytes unchanged. The C runtime's streams are not used: they convert
// through the ANSI code page and garble Korean.

#include "console.h"

#include <algorithm>

#include "utf16_windows.h"
#include "win32.h"

namespace tavoro {
namespace {

using CodePageSetter = BOOL(WINAPI*)(UINT);

void callCodePageSetter(HMODULE kernel32, const char* name) {
  // Through void*, because a direct cast between unrelated function types draws a warning.
  if (auto proc = reinterpret_cast<CodePageSetter>(reinterpret_cast<void*>(GetProcAddress(kernel32, name))))
    proc(CP_UTF8);
}

bool isUsable(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

bool isConsole(HANDLE h) {
  DWORD mode = 0;
  return GetConsoleMode(h, &mode) != 0;
}

void writeConsole(HANDLE h, std::string_view text) {
  const std::wstring wide = toWide(text);
  std::wstring_view rest(wide);
  while (!rest.empty()) {
    // Pieces of at most 8K characters: older consoles refuse one large write. A piece never ends between the
    // two halves of a surrogate pair.
    std::size_t piece = std::min<std::size_t>(rest.size(), 8192);
    if (piece < rest.size() && IS_HIGH_SURROGATE(rest[piece - 1])) --piece;
    DWORD written = 0;
    if (!WriteConsoleW(h, rest.data(), static_cast<DWORD>(piece), &written, nullptr) || written == 0) return;
    rest.remove_prefix(written);
  }
}

void writeBytes(HANDLE h, std::string_view text) {
  while (!text.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(h, text.data(), piece, &written, nullptr) || written == 0) return;
    text.remove_prefix(written);
  }
}

void writeTo(DWORD which, std::string_view text) {
  const HANDLE h = GetStdHandle(which);
  if (!isUsable(h) || text.empty()) return;  // a windowed program may have no stream at all
  if (isConsole(h))
    writeConsole(h, text);
  else
    writeBytes(h, text);
}

// Appends the next piece of input to `out`; false at the end of input or on an error.
bool readMore(HANDLE h, std::string& out) {
  if (isConsole(h)) {
    wchar_t buf[2048];
    DWORD n = 0;
    if (!ReadConsoleW(h, buf, 2047, &n, nullptr) || n == 0) return false;
    // A pair split by the buffer's end is completed before converting, so no half turns into U+FFFD.
    DWORD more = 0;
    if (IS_HIGH_SURROGATE(buf[n - 1]) && ReadConsoleW(h, buf + n, 1, &more, nullptr)) n += more;
    out += toUTF8(std::wstring_view(buf, n));
    return true;
  }
  char buf[4096];
  DWORD n = 0;
  if (!ReadFile(h, buf, sizeof buf, &n, nullptr) || n == 0) return false;  // a closed pipe is the end
  out.append(buf, n);
  return true;
}

}  // namespace

void setConsoleUTF8() {
  if (HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll")) {
    callCodePageSetter(kernel32, "SetConsoleOutputCP");
    callCodePageSetter(kernel32, "SetConsoleCP");
  }
}

bool hasConsole() { return GetConsoleWindow() != nullptr; }

void writeStdout(std::string_view text) { writeTo(STD_OUTPUT_HANDLE, text); }

void writeStderr(std::string_view text) { writeTo(STD_ERROR_HANDLE, text); }

bool readStdinMore(std::string& pending) {
  const HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
  return isUsable(h) && readMore(h, pending);
}

}  // namespace tavoro
