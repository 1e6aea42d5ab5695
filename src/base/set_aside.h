#pragma once
// Damaged files of the player's that the installer must replace: kept under a new name first, so nothing the
// player had is lost even when the installer judged it wrongly.

#include <chrono>
#include <string>

#include "base/result.h"

namespace tavoro {

/// "20240615213045": the time in local time, as the suffix of a file set aside, readable by the player.
std::string localSeconds(std::chrono::system_clock::time_point t);

/// Moves the damaged file `path` to `path` + ".broken." + localSeconds(now), by rename or, when that fails, by
/// copy; never over an existing file. Returns the new name, or the system's text when neither worked.
Result<std::string> setAsideBroken(const std::string& path, std::chrono::system_clock::time_point now);

}  // namespace tavoro
