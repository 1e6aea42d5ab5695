#pragma once
// The command line: four options with one or two leading dashes, values after "=" or as the next argument,
// switches bare or with "=true"/"=false"; parsing stops at the first argument that is not an option.

#include <string>
#include <vector>

namespace tavoro {

struct Options {
  std::string manifest;
  bool batch = false;
  bool list = false;
  std::string preview;
};

struct CommandLine {
  enum class Outcome { Run, Help, Invalid };
  Outcome outcome = Outcome::Run;
  Options options;
  /// For Help the option list; for Invalid the problem, a line break and the option list.
  std::string message;
};

/// Parses the arguments after the program name; `program` names the program in the option list.
CommandLine parseCommandLine(const std::vector<std::string>& args, const std::string& program,
                             const std::string& defaultManifest);

}  // namespace tavoro
