#pragma once
// A game folder made for a new profile starts with the player's own settings instead of the game's defaults.

#include <string>

#include "base/log.h"
#include "base/result.h"

namespace tavoro {

/// Copies the player's `from` to `dest` when `dest` is missing and `from` is a file (another path than `dest`),
/// logging where the settings came from; `from` is only read. Returns whether it copied; fails with the read
/// or write error, leaving `dest` missing.
Result<bool> seedOptionsFile(const std::string& from, const std::string& dest, const LineSink& log);

}  // namespace tavoro
