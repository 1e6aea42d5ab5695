// Standard streams on Windows. A console gets UTF-16 through WriteConsoleW/ReadConsoleW, whatever its code
// page; a pipe or file gets the UTF-8 bytes unchanged. The C runtime's streams are not used: they convert
// through the ANSI code page and garble Korean.

#include "ui/console.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "base/utf16_windows.h"
#include "base/win32.h"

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

// A stream the player redirected: a file, a pipe, or a device that is not a console (NUL), which stays quiet.
bool redirected(HANDLE h) {
  if (!isUsable(h) || isConsole(h)) return false;
  const DWORD type = GetFileType(h);
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR;
}

// What this program changed on the player's console, to be put back when it ends. The console outlives us:
// cmd.exe would go on in UTF-8 and with escape-sequence processing on.
struct SavedConsole {
  UINT inputPage = 0;
  UINT outputPage = 0;
  HANDLE output = nullptr;  // where the mode was changed
  DWORD outputMode = 0;
};
SavedConsole saved;
std::atomic<bool> restored{false};

// Ctrl+C, Ctrl+Break and closing the console end the process in the default handler, which runs after this one.
BOOL WINAPI onConsoleEvent(DWORD) {
  restoreConsole();
  return FALSE;
}

void saveCodePages() {
  if (saved.inputPage != 0) return;  // the first pages seen are the console's own
  saved.inputPage = GetConsoleCP();
  saved.outputPage = GetConsoleOutputCP();
  if (saved.inputPage == 0 || saved.outputPage == 0) {
    saved.inputPage = saved.outputPage = 0;  // no console
    return;
  }
  std::atexit(restoreConsole);
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

// Points a standard stream that is not redirected at the console; the handle lives as long as the process.
void pointAtConsole(DWORD which, const wchar_t* device) {
  const HANDLE current = GetStdHandle(which);
  if (redirected(current) || isConsole(current)) return;
  const HANDLE h = CreateFileW(device, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (isUsable(h)) SetStdHandle(which, h);
}

// Some consoles accept the mode and still print the sequences as text (wine's does). A sequence that takes no
// room where it is understood tells, by whether the cursor moved; what it printed is blanked again.
bool sequencesUnderstood(HANDLE out) {
  CONSOLE_SCREEN_BUFFER_INFO before{}, after{};
  DWORD n = 0;
  if (!GetConsoleScreenBufferInfo(out, &before) || !WriteConsoleW(out, L"\x1b[0m", 4, &n, nullptr) ||
      !GetConsoleScreenBufferInfo(out, &after))
    return false;
  const COORD at = before.dwCursorPosition;
  if (after.dwCursorPosition.X == at.X && after.dwCursorPosition.Y == at.Y) return true;
  FillConsoleOutputCharacterW(out, L' ', n, at, &n);
  SetConsoleCursorPosition(out, at);
  return false;
}

// Escape sequences for the bar's colours: on where the console processes them, decided once per run.
bool enableEscapeSequences() {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (!isUsable(out) || !GetConsoleMode(out, &mode)) return true;  // a file or pipe takes them as they are
  const DWORD wanted = mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
  if (wanted != mode && !SetConsoleMode(out, wanted)) return false;
  if (sequencesUnderstood(out)) {
    if (wanted != mode) saved = SavedConsole{saved.inputPage, saved.outputPage, out, mode};
    return true;
  }
  SetConsoleMode(out, mode);
  return false;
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
  saveCodePages();
  if (HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll")) {
    callCodePageSetter(kernel32, "SetConsoleOutputCP");
    callCodePageSetter(kernel32, "SetConsoleCP");
  }
}

void useParentConsole() {
  if (redirected(GetStdHandle(STD_OUTPUT_HANDLE))) return;
  // Fails when there is no parent console (started from Explorer) and when the process already has one; the
  // code-page test below tells the two apart.
  AttachConsole(ATTACH_PARENT_PROCESS);
  if (GetConsoleCP() == 0) return;
  pointAtConsole(STD_INPUT_HANDLE, L"CONIN$");
  pointAtConsole(STD_OUTPUT_HANDLE, L"CONOUT$");
  pointAtConsole(STD_ERROR_HANDLE, L"CONOUT$");
  setConsoleUTF8();
}

void restoreConsole() {
  if (restored.exchange(true)) return;
  if (saved.inputPage != 0) {
    SetConsoleCP(saved.inputPage);
    SetConsoleOutputCP(saved.outputPage);
  }
  if (saved.output) SetConsoleMode(saved.output, saved.outputMode);
}

bool hasConsole() { return GetConsoleWindow() != nullptr; }

bool stderrShown() {
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  return redirected(err) || isConsole(err);
}

std::size_t consoleColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) || info.dwSize.X <= 0) return 0;
  return static_cast<std::size_t>(info.dwSize.X);  // lines wrap at the buffer's width
}

bool consoleShowsColours() {
  static const bool shows = enableEscapeSequences();
  return shows;
}

void writeStdoutAsIs(std::string_view text) { writeTo(STD_OUTPUT_HANDLE, text); }

void writeStderr(std::string_view text) { writeTo(STD_ERROR_HANDLE, text); }

bool readStdinMore(std::string& pending) {
  const HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
  return isUsable(h) && readMore(h, pending);
}

}  // namespace tavoro
