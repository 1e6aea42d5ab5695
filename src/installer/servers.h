#pragma once
// The community's server in the game's multiplayer list (servers.dat in the game folder): added once, never
// changing or removing the player's own entries.

#include <string>

#include "log.h"

namespace tavoro {

/// The file name of the game's server list, directly in the game folder.
inline constexpr const char* kServerListFile = "servers.dat";

/// Appends the server `address` (shown as `name`, or "타보로" when that is blank) to the server list in `gameDir`
/// unless an entry already has that address, ignoring letter case and blanks around the stored one. True only
/// when the file was written in this call; every failure is logged through `log` and leaves the file as it was.
bool EnsureServerEntry(const std::string& gameDir, const std::string& name, const std::string& address,
                       const LineSink& log);

}  // namespace tavoro
