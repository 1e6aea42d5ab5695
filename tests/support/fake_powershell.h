#pragma once
// Where the build puts the stand-in PowerShell (tests/tools/fake_powershell.cpp): alone in a folder beside the
// test executable, so a test can put that folder first on PATH.

#include <string>

#include "base/paths.h"
#include "base/platform.h"

namespace tavoro::test {

#ifdef _WIN32
inline constexpr const char* kFakePowerShellName = "powershell.exe";
inline constexpr char kPathListSeparator = ';';
#else
inline constexpr const char* kFakePowerShellName = "powershell";
inline constexpr char kPathListSeparator = ':';
#endif

/// The folder that holds only the stand-in.
inline std::string fakePowerShellDir() { return joinPath({parentDir(exePath()), "fake-powershell"}); }

/// The stand-in's full path.
inline std::string fakePowerShellPath() { return joinPath({fakePowerShellDir(), kFakePowerShellName}); }

}  // namespace tavoro::test
