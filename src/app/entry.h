#pragma once
// The program's entry: picks the mode from the command line, opens the log, arms the crash guard, runs the
// install and shows its outcome.

#include <string>
#include <vector>

namespace tavoro {

inline constexpr int kExitOK = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

/// Runs the program with the arguments after its name and returns the process exit code.
int entryPoint(const std::vector<std::string>& args);

}  // namespace tavoro
