#pragma once
// After an install: check it, put right once what the check found, check again, and explain what is still wrong.

#include <set>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/result.h"
#include "install/apply.h"
#include "install/verify.h"
#include "remote/manifest.h"

namespace tavoro {

/// Runs Verify, logs its summary and lines, repairs once and verifies again when something is wrong; gives the
/// number of files checked by the last run, or fails with the whole verifyFailMessage text.
Result<int> verifyInstall(const Manifest& m, const std::string& gameDir, const std::string& modsDir,
                          const std::set<std::string>& written, const SkipMap& skip, logger& lg);

/// Downloads again the files that are missing or wrong, deletes other loaders' files and duplicates, and writes
/// the server entry at most once; a failed repair is logged and the pass goes on. Gives the number repaired.
int repairProblems(const Manifest& m, const std::string& gameDir, const std::vector<verifyProblem>& problems,
                   const LineSink& log);

/// The failure report for the player: the first eight problems, how many more and the hints (where the log is
/// comes with every failure, from the program).
std::string verifyFailMessage(const std::vector<verifyProblem>& problems);

}  // namespace tavoro
