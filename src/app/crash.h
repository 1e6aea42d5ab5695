#pragma once
// The crash guard: an unexpected fault anywhere on the main flow (an uncaught exception or a hardware fault such
// as an access violation) is logged with its call stack, shown to the player, and ends the process with exit
// code 2.

#include <string>

#include "base/log.h"
#include "ui/ui.h"

namespace tavoro {

inline constexpr int kExitCrash = 2;

/// Reports faults while it lives: arms the terminate handler and the platform's fault handlers for `ui` and `lg`.
class crashGuard {
 public:
  crashGuard(UI& ui, logger& lg);
  ~crashGuard();
  crashGuard(const crashGuard&) = delete;
  crashGuard& operator=(const crashGuard&) = delete;
};

/// The text shown to the player after a crash, naming where the log went (`logPath`, or the installer's folder
/// when there is no log file).
std::string crashMessage(const std::string& logPath);

/// Logs "[충돌] fault\nstack", shows the crash message, closes the log and ends the process with exit code 2.
/// Without an armed guard it only ends the process.
[[noreturn]] void reportCrash(const std::string& fault, const std::string& stack);

// Platform part (crash_windows.cpp, crash_posix.cpp).

/// Routes hardware faults (access violation, illegal instruction, division by zero, …) to reportCrash.
void installFaultHandlers();
/// The call stack of the calling thread as text, one frame per line (module and offset where symbols are unknown).
std::string callStack();
/// Ends the process at once with `code`, without running destructors or exit handlers.
[[noreturn]] void exitNow(int code);

}  // namespace tavoro
