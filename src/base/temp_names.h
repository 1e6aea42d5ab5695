#pragma once
// Names of the temporary files written beside a destination (".part" downloads, ".tmp" replacements). Each run
// tags its names with a random value, so two runs on one folder never share a temporary file, and the next run
// can recognise and remove what a killed one left behind.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavoro {

/// The tag that makes this run's temporary names unique: "tavoro-" followed by 12 random lower-case hex digits,
/// fixed for the process.
const std::string& runTag();

/// `dest` + "." + runTag() + `suffix` (suffix ".part" or ".tmp"), e.g. "mods/x.jar.tavoro-0123456789ab.part".
std::string runTempPath(std::string_view dest, std::string_view suffix);

/// True when a file name (one element) has the shape NAME.tavoro-<12 hex>.part or NAME.tavoro-<12 hex>.tmp.
bool isRunTempName(std::string_view fileName);

/// NAME when a file name has the shape NAME.tavoro-<12 hex>.old of another run: a file that run set aside
/// before replacing it (runTempPath(dest, ".old")), to be put back, never deleted; none for any other name.
std::optional<std::string> otherRunsSetAside(std::string_view fileName);

/// Removes every file in `dir` (not recursing, not following links) whose name isRunTempName() and that is not
/// this run's; returns the paths removed. With `ofName` only the temporary files of the file of that name go.
/// A missing or unreadable folder removes nothing.
std::vector<std::string> removeLeftoverTemps(const std::string& dir, std::string_view ofName = "");

}  // namespace tavoro
