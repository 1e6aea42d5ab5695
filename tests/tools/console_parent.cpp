// A console for the end-to-end tests of console use. It makes a console of its own, starts the program named
// by its arguments in it the way cmd.exe starts a windowed program (nothing inherited, no standard handles
// given), waits for it, and then writes to its own standard output what the console shows: a line
// "(W columns, mode M)" with the buffer's width and output mode, each row without its trailing blanks up to the
// cursor's row, and a last line "code pages IN OUT" with the console's code pages after the program ended. Its exit code is the program's. With --detached there is no console at all, as for a
// program started from Explorer, and nothing is written.
// Usage: console_parent [--width COLUMNS] [--code-page CP] [--detached] PROGRAM [ARG...]

#include <string>
#include <vector>

#include "base/utf16_windows.h"
#include "base/win32.h"
#include "command_line_tokens.h"

namespace {

using tavoro::test::afterToken;

// What the console shows, row by row.
std::string screenText(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console, &info)) return "(no screen buffer)\n";
  DWORD mode = 0;
  GetConsoleMode(console, &mode);
  std::string text = "(" + std::to_string(info.dwSize.X) + " columns, mode " + std::to_string(mode) + ")\n";
  std::vector<wchar_t> row(static_cast<std::size_t>(info.dwSize.X));
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    DWORD n = 0;
    ReadConsoleOutputCharacterW(console, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &n);
    std::wstring_view line(row.data(), n);
    while (!line.empty() && (line.back() == L' ' || line.back() == L'\0')) line.remove_suffix(1);
    text += tavoro::toUTF8(line) + "\n";
  }
  return text;
}

void writeAll(HANDLE h, const std::string& text) {
  DWORD written = 0;
  WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Starts the program as cmd.exe starts a windowed one and returns its exit code once it ended.
int run(std::wstring command) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 127;
  const tavoro::UniqueHandle process(pi.hProcess), thread(pi.hThread);
  WaitForSingleObject(pi.hProcess, 100000);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  return static_cast<int>(code);
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  int i = 1;
  SHORT width = 0;
  UINT codePage = 0;
  bool detached = false;
  for (; i < argc && argv[i][0] == L'-'; ++i) {
    const std::wstring option = argv[i];
    if (option == L"--detached") detached = true;
    if (i + 1 == argc) break;
    if (option == L"--width") width = static_cast<SHORT>(_wtoi(argv[++i]));
    if (option == L"--code-page") codePage = static_cast<UINT>(_wtoi(argv[++i]));
  }
  if (i >= argc) return 125;
  const wchar_t* rest = GetCommandLineW();
  for (int k = 0; k < i; ++k) rest = afterToken(rest);
  std::wstring command = rest;

  const HANDLE report = GetStdHandle(STD_OUTPUT_HANDLE);  // the test's file, kept before the console replaces it
  FreeConsole();
  if (detached) {  // as from Explorer: no console and no standard streams
    for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) SetStdHandle(which, nullptr);
    return run(command);
  }
  if (!AllocConsole()) {
    writeAll(report, tavoro::lastErrorText("AllocConsole") + "\n");
    return 126;
  }
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  // The console is this process's standard streams now, as cmd.exe's are.
  SetStdHandle(STD_OUTPUT_HANDLE, console);
  SetStdHandle(STD_ERROR_HANDLE, console);
  SetStdHandle(STD_INPUT_HANDLE, CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             nullptr, OPEN_EXISTING, 0, nullptr));
  if (width > 0) {
    SMALL_RECT window{0, 0, static_cast<SHORT>(width - 1), 24};
    SetConsoleWindowInfo(console, TRUE, &window);
    SetConsoleScreenBufferSize(console, COORD{width, 500});
  }
  if (codePage) {
    SetConsoleCP(codePage);
    SetConsoleOutputCP(codePage);
  }

  const int code = run(command);
  writeAll(report, screenText(console) + "code pages " + std::to_string(GetConsoleCP()) + " " +
                       std::to_string(GetConsoleOutputCP()) + "\n");
  return code;
}
