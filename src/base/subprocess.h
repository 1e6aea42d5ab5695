#pragma once
// Child processes: started by full path with an explicit environment, their standard output and error captured
// at the same time (so a full pipe never blocks the child), waited for, killed. The backends are
// subprocess_windows.cpp (CreateProcessW) and subprocess_posix.cpp (posix_spawn).

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"

namespace tavoro {

/// Windows PowerShell's program name as our PATH search looks for it; the native tests put a stand-in of that
/// name first on PATH.
#ifdef _WIN32
inline constexpr const char* kPowerShell = "powershell.exe";
#else
inline constexpr const char* kPowerShell = "powershell";
#endif

/// What to start.
struct Command {
  std::string program;            ///< full path of the executable; no search is made
  std::vector<std::string> args;  ///< the arguments after the program name
  /// Variables set for the child on top of the parent's environment; on Windows a name replaces the parent's
  /// variable of the same name in any letter case.
  std::vector<std::pair<std::string, std::string>> env;
  bool noWindow = false;  ///< Windows: CREATE_NO_WINDOW, so a console program opens no console window
};

/// How a child ended and what it wrote.
struct Finished {
  int exitCode = 0;       ///< on POSIX 128 + the signal number for a child ended by a signal
  bool timedOut = false;  ///< the time limit passed and the child was killed
  std::string out;        ///< everything written to standard output
  std::string err;        ///< everything written to standard error
};

/// A running child. Standard input is the null device. Destroying it before wait() kills the child.
class Process {
 public:
  /// Starts the command; fails with "API PROGRAM: message" (a missing program is an ordinary error).
  static Result<Process> start(const Command& command);

  Process(Process&&) noexcept;
  Process& operator=(Process&&) noexcept;
  ~Process();

  /// Waits for the end (at most `limit`, then kills the child) and returns the exit code and the whole output;
  /// call it once. Fails only when the system can't tell how the child ended.
  Result<Finished> wait(std::optional<std::chrono::milliseconds> limit = std::nullopt);

  /// Ends the child forcibly; may be called from another thread while wait() blocks. Does nothing once it ended.
  void kill();

  struct Impl;

 private:
  explicit Process(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

/// Starts the command and waits for it (see Process::wait).
Result<Finished> runProcess(const Command& command, std::optional<std::chrono::milliseconds> limit = std::nullopt);

/// The environment of this process as name and value pairs, in the system's order.
std::vector<std::pair<std::string, std::string>> currentEnvironment();

/// The parent's environment with `overrides` applied: a variable named like an override (in any letter case on
/// Windows, exactly elsewhere) is replaced by it; overrides not yet present are added at the end.
std::vector<std::pair<std::string, std::string>> childEnvironment(
    const std::vector<std::pair<std::string, std::string>>& parent,
    const std::vector<std::pair<std::string, std::string>>& overrides);

/// The full path of the first file named `name` in a folder of PATH (";"-separated on Windows, ":" elsewhere);
/// entries that are not absolute are skipped, and the name is tried exactly as given (no extensions added).
/// nullopt when there is none.
std::optional<std::string> findOnPath(const std::string& name);


/// Windows PowerShell: the first one on PATH (absolute entries only), else the one in the system folder
/// (<system32>\\WindowsPowerShell\\v1.0); nullopt when there is neither.
std::optional<std::string> findPowerShell();
}  // namespace tavoro
