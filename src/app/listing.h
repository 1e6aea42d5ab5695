#pragma once
// The -list mode: the install candidates and what detection passed over, printed without installing anything.

#include <string>

#include <vector>

#include "base/log.h"
#include "base/result.h"
#include "launchers/launcher.h"

namespace tavoro {

/// Fetches and checks the manifest as an install would, detects the targets and prints them on standard output.
Result<void> listTargets(const std::string& manifestURL, logger& lg);

/// The listing text for the targets and notes of one detection.
std::string listingText(const Manifest& m, const std::vector<Target>& targets, const std::vector<std::string>& notes);

}  // namespace tavoro
