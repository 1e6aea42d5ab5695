#pragma once
// The command line of tavoro-pack: one command word, its arguments and options.

#include <string>
#include <vector>

namespace tavoro {

/// Runs the command `args` names (the arguments after the program name), printing to the tool's streams;
/// returns the exit code: 0 on success (and for -h), 1 otherwise.
int runPack(const std::vector<std::string>& args);

}  // namespace tavoro
