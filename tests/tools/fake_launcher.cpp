// A stand-in for the official Minecraft launcher in the end-to-end tests. Named like the launcher's program, it
// starts the program named by its arguments, waits for it and ends with its exit code: the program under test
// runs while a "launcher" is in the process list. Usage: MinecraftLauncher PROGRAM [ARG...]

#include <string>

#include "base/win32.h"
#include "command_line_tokens.h"

int main() {
  std::wstring command = tavoro::test::afterToken(GetCommandLineW());
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 127;
  const tavoro::UniqueHandle process(pi.hProcess), thread(pi.hThread);
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  return static_cast<int>(code);
}
