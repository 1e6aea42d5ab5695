#pragma once
// The mods folder an install writes, cleans and checks: the one the target names, else the game folder's own.

#include <string>

namespace tavoro {

/// `modsDir` when it is not empty, else `gameDir` joined with "mods" (so `modsFolder(gameDir)` is the game
/// folder's own mods folder).
std::string modsFolder(const std::string& gameDir, const std::string& modsDir = "");

}  // namespace tavoro
