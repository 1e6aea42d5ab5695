#pragma once
// Process-level facts that differ between Windows and other systems.

#include <optional>
#include <string>
#include <vector>

namespace tavoro {

/// The command-line arguments after the program name, as UTF-8 (on Windows read from GetCommandLineW).
std::vector<std::string> commandLineArgs(int argc, char** argv);

/// The value of an environment variable in UTF-8; nullopt when it is not set (an empty value is returned as "").
std::optional<std::string> getEnv(const std::string& name);

/// The full path of the running executable, or "" when the system can't tell.
std::string exePath();

/// The user's temporary folder, without a trailing separator.
std::string tempDir();

/// The Windows system folder (GetSystemDirectoryW, e.g. C:\\Windows\\System32); "" on other systems.
std::string systemFolder();

}  // namespace tavoro
