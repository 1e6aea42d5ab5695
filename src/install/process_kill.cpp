#include "install/process_kill.h"

#include <string_view>

#include "base/strutil.h"
#include "base/subprocess.h"
#include "base/textfmt.h"

namespace tavoro {
namespace {

// java.exe and javaw.exe also run launchers and other programs: a process counts as the game only when its
// command line carries the client's access-token option, a Prism-family wrapper's entry point or the client's
// main class. Only single quotes inside, so the one argument needs no escaped double quotes. Each stopped
// process's id goes to standard output on a line of its own, and refusals to stop are silenced.
constexpr const char* kScript =
    "Get-CimInstance -ClassName Win32_Process -Filter 'Name=''javaw.exe'' OR Name=''java.exe''' | "
    "Where-Object { $_.CommandLine -match "
    "'--accessToken|org\\.prismlauncher\\.EntryPoint|org\\.multimc\\.EntryPoint|org\\.polymc\\.EntryPoint|"
    "net\\.minecraft\\.client\\.main\\.Main' } | "
    "ForEach-Object { Stop-Process -Id $_.ProcessId -Force -ErrorAction SilentlyContinue; $_.ProcessId }";

int countNonBlankLines(std::string_view text) {
  int n = 0;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    if (!trim(text.substr(begin, end - begin)).empty()) ++n;
    begin = end + 1;
  }
  return n;
}

}  // namespace

int killMinecraft(const LineSink& log, std::chrono::milliseconds limit) {
  const auto powershell = findPowerShell();
  if (!powershell) return 0;
  Command c;
  c.program = *powershell;
  c.args = {"-NoProfile", "-Command", kScript};
  c.noWindow = true;
  // A hung CIM query (a broken WMI service) must not hold the install: the game then simply keeps running.
  const auto finished = runProcess(c, limit);
  if (finished && finished.value().timedOut) {
    log(format("실행 중인 마인크래프트를 닫는 PowerShell이 %d초 안에 끝나지 않아 멈추고 계속합니다",
               std::chrono::duration_cast<std::chrono::seconds>(limit).count()));
    return 0;
  }
  if (!finished || finished.value().exitCode != 0) return 0;
  return countNonBlankLines(finished.value().out);
}

}  // namespace tavoro
