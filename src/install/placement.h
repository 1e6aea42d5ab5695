#pragma once
// Putting downloaded files into place all or nothing: a player whose game holds one of the mods open keeps
// the whole old set, never half of the new one.

#include <string>
#include <vector>

#include "base/log.h"
#include "base/result.h"

namespace tavoro {

/// One downloaded file and where it goes; `shown` names it to the player (the manifest path).
struct placementJob {
  std::string part;
  std::string dest;
  std::string shown;
};

/// Renames every part over its destination, in order. A file in place is first renamed aside (runTempPath(dest,
/// ".old"), read-only or not), and deleted once every part is placed. When a step fails, every file placed so far
/// is taken away again, every set-aside one put back and every part deleted, and the error is refusalError's text
/// for the file it failed on; the system's own text goes to `log`.
Result<void> placeAllOrNothing(const std::vector<placementJob>& jobs, const LineSink& log);

/// Puts back, in `dir`, every file another run set aside and did not delete (it was killed while placing):
/// NAME.tavoro-<tag>.old is renamed over NAME. Returns the names restored; a folder that can't be read restores
/// nothing, and a file that can't be put back stays set aside and is logged through `log`.
std::vector<std::string> restoreSetAside(const std::string& dir, const LineSink& log);

}  // namespace tavoro
