#pragma once
// Removes older versions of the managed mods: a jar in the mods folder that declares the same mod id as one of
// the manifest's mods, under another file name, would be loaded beside it. The reading of mod ids and the scan
// of a mods folder by them serve the check of an install too.

#include <set>
#include <string>
#include <string_view>
#include <vector>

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

/// Whether a scan of a mods folder takes the ".jar.disabled" files, the copies a launcher has switched off.
enum class disabledJars { skipped, included };

/// One mod file of a mods folder and the mod id it declares.
struct modJar {
  std::string name;  ///< the file name as listed
  std::string id;    ///< its jarModID, never empty
};

/// The files directly in `modsDir` whose lower-case name ends in ".jar" (or ".jar.disabled" when `disabled` is
/// included) and that declare a mod id, in ascending name order; folders are passed over, and so are the files
/// whose lower-case name is in `passOver`, without being opened. None when the folder can't be listed.
std::vector<modJar> modJarsIn(const std::string& modsDir, disabledJars disabled,
                              const std::set<std::string>& passOver = {});

/// Deletes every ".jar" and ".jar.disabled" file in `modsDir` (the game folder's "mods" when empty) that is not
/// one of the manifest's own mod files but declares the mod id of one of them; logs a line per file deleted or
/// failed and returns the number deleted. Never fails: what can't be read is left alone.
int CleanupObsolete(const Manifest& m, const std::string& gameDir, const std::string& modsDir, const LineSink& log);

}  // namespace tavoro
