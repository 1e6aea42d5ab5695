#pragma once
// Removes older versions of the managed mods: a jar in the mods folder that declares the same mod id as one of
// the manifest's mods, under another file name, would be loaded beside it.

#include <string>
#include <string_view>

#include "base/log.h"
#include "remote/manifest.h"

namespace tavoro {

/// The first "modId" value in NeoForge descriptor text (the first `modId = "…"` anywhere, whichever table it
/// stands in), as written; "" when there is none.
std::string neoModID(std::string_view toml);

/// The lower-case mod id that the jar at `path` declares in "fabric.mod.json" or, without one, in
/// "META-INF/neoforge.mods.toml"; "" when the file is no readable ZIP archive, declares no id, or has a Fabric
/// descriptor that can't be read or decoded.
std::string jarModID(const std::string& path);

/// Deletes every ".jar" and ".jar.disabled" file in `modsDir` (the game folder's "mods" when empty) that is not
/// one of the manifest's own mod files but declares the mod id of one of them; logs a line per file deleted or
/// failed and returns the number deleted. Never fails: what can't be read is left alone.
int CleanupObsolete(const Manifest& m, const std::string& gameDir, const std::string& modsDir, const LineSink& log);

}  // namespace tavoro
