#pragma once
// Running the PowerShell window scripts: each use writes its script to a fresh temporary file, starts
// powershell.exe on it with its inputs in TAVORO_* environment variables, and reads the answer from standard
// output. A watchdog ends a window that never shows itself (security software blocking PowerShell).

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "base/subprocess.h"
#include "base/temp_file.h"

namespace tavoro {

using EnvEntry = std::pair<std::string, std::string>;
using EnvEntries = std::vector<EnvEntry>;

/// How long a window may take to show itself before it is taken as blocked.
inline constexpr std::chrono::milliseconds kWindowShownTimeout{45'000};

/// "창이 45초 안에 화면에 뜨지 않았습니다 (보안 프로그램 차단 의심)": the window did not appear in time.
extern const Error errWindowNotShown;

/// "창이 화면에 뜨지 않은 채 끝났습니다": the window's process ended well without ever showing the window.
extern const Error errWindowEndedUnseen;

/// Creates a temporary file from `pattern` (see createTempFile) holding the UTF-8 byte-order mark and `body`,
/// and returns its path; on a write error the file is deleted and the error returned.
Result<std::string> writeTempScript(std::string_view pattern, std::string_view body);

/// The icon's environment entries and the files written for them.
struct IconEnv {
  EnvEntries env;                    ///< TAVORO_ICON then TAVORO_ICON_PNG, a value empty when its file is missing
  std::vector<std::string> created;  ///< the files written; the caller deletes them (removeQuietly) when done
};

/// Writes the program's own icon to "tavoro-icon-*.ico" and its largest PNG image to "tavoro-icon-*.png".
/// A file that can't be written, or has nothing to hold, leaves its value empty and is not listed.
IconEnv iconEnv();

/// The same for the given ICO bytes.
IconEnv iconEnv(std::string_view ico);

/// The largest PNG image of an ICO file (the earlier one of equal widths); nullopt for data too short to be an
/// icon, entries outside the data or an icon without PNG images.
std::optional<std::string> largestICOPNG(std::string_view ico);

/// The command that runs `script`: powershell.exe as findPowerShell finds it, with -NoProfile -ExecutionPolicy
/// Bypass -STA -File and the cleaned script path, this process's environment plus `env` (a later entry replaces
/// an earlier one of the same name), and no console window. Fails when there is no PowerShell.
Result<Command> psCommand(const std::string& script, const EnvEntries& env);

/// A failed window run.
struct PSError {
  Error error;
  std::string stderrText;  ///< what PowerShell wrote to standard error when it exited non-zero, trimmed
  bool blocked = false;    ///< PowerShell can't show windows here (see psWindowsGivenUp)
};

/// What a window run gives back.
struct PSRun {
  std::string out;                ///< the script's standard output (nothing after the watchdog fired)
  std::optional<PSError> failed;  ///< none on success
};

/// Runs a window script and waits for it. The window must write the file named by TAVORO_SHOWN within
/// `shownTimeout`, else it is killed and the run fails with errWindowNotShown (and PowerShell's error output);
/// once shown it is waited for without limit. A non-zero exit fails with PowerShell's error output attached, an
/// exit without the window ever shown with errWindowEndedUnseen.
PSRun runPSWindow(const Command& command, std::chrono::milliseconds shownTimeout = kWindowShownTimeout);

/// Runs a script without the watchdog and waits for it; a non-zero exit fails as in runPSWindow.
PSRun runPS(const Command& command);

/// How a window script is run: as a window with the shown-flag watchdog, or plainly (pictures drawn off screen).
enum class ScriptRun { window, plain };

/// One run of a window script: `body` written by writeTempScript from `pattern`, its environment `leading`, the
/// icon entries (iconEnv) and `trailing`, in that order. The script and icon files are gone when it returns.
PSRun runWindowScript(std::string_view pattern, std::string_view body, const EnvEntries& leading,
                      const EnvEntries& trailing, ScriptRun how);

/// The entries that turn a window into a picture: "TAVORO_PREVIEW=" + `previewPath`, then `previewEnv`; none when
/// `previewPath` is empty (a real window).
EnvEntries previewEntries(const std::string& previewPath, const EnvEntries& previewEnv);

/// The last line of a script's output: the output trimmed, split at "\n", the last piece trimmed.
std::string psLastLine(std::string_view out);

/// True once a window of this run missed its deadline, ended without ever being on screen, or PowerShell could
/// not be started: every later window then goes straight to the system's own one.
bool psWindowsGivenUp();

/// Records that PowerShell windows are given up for the rest of the run; the log says so the first time.
void giveUpPSWindows();

/// Forgets giveUpPSWindows, as at the start of a run (tests run many in one process).
void forgetPSWindowsGivenUp();

/// Logs that a failed window is replaced by one of the system's own controls (after logPSError).
void logSystemFallback();

/// Logs that the window named `what` ("첫 화면", "폴더 입력 창") failed, with PowerShell's error output on a
/// second line when there is any (nothing when the log is not open); a blocked failure then gives up on
/// PowerShell windows.
void logPSError(std::string_view what, const PSError& failure);

}  // namespace tavoro
