#pragma once
// The user's folders, where the launchers keep their files.

#include <string>
#include <vector>

namespace tavoro {

/// The user's home folder (USERPROFILE on Windows, HOME elsewhere); "" when unknown.
std::string homeDir();
/// APPDATA when set and not empty, else home + AppData + Roaming; "" when neither is known.
std::string appDataRoaming();
/// appDataRoaming() + ".minecraft", or "" when appDataRoaming() is "".
std::string defaultMinecraftDir();
/// The options.txt of the official launcher's main game folder, defaultMinecraftDir(); "" when that is unknown.
std::string playerOptionsFile();
/// The entries that are existing folders, each text once, in input order.
std::vector<std::string> candidateDirs(const std::vector<std::string>& dirs);

}  // namespace tavoro
