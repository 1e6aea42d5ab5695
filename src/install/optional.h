#pragma once
// The record of which version (file name) of each optional mod has been delivered to a mods folder, so that a
// player who deleted an optional mod does not get it back on the next install.

#include <map>
#include <string>

#include "base/result.h"

namespace tavoro {

/// The optional-mod record of one mods folder while an install uses it.
struct optionalState {
  std::string path;                          ///< the record file
  std::map<std::string, std::string> files;  ///< optional key to the file name last delivered for it
  bool dirty = false;                        ///< files differs from what the record file holds
  /// The folder the record must stay inside (the game folder, or the mods folder of a per-folder record), also
  /// when a link is on the way; empty for no such check.
  std::string root{};

  /// The file name recorded for `key`, or "" when there is none.
  std::string delivered(const std::string& key) const;
  /// True when `file` is the file name recorded for `key`, compared as destinations are (destKey: as on Windows,
  /// Foo.jar and foo.jar are one file).
  bool isDelivered(const std::string& key, const std::string& file) const;
  /// Records `file` for `key`; sets dirty when that changes the map.
  void mark(const std::string& key, const std::string& file);
  /// Writes the record when dirty (creating its folder) and clears dirty; on failure returns the first error
  /// and stays dirty. A record whose folder leads out of `root` fails with "허용되지 않은 경로: PATH".
  Result<void> save();
};

/// Where a mods folder's record lives, and whether it is a record of that folder alone.
struct optionalRecordPath {
  std::string path;
  bool perFolder = false;
};

/// The game folder's shared record: config/tavoro-optional.json.
std::string sharedOptionalStatePath(const std::string& gameDir);

/// The shared record when `modsDir` is empty or names the game folder's own "mods" folder (same absolute text),
/// else ".tavoro-optional.json" inside `modsDir`.
optionalRecordPath optionalStatePath(const std::string& gameDir, const std::string& modsDir);

/// The map a record file holds. Never fails: a missing, unreadable or damaged file, or one that is not a JSON
/// object, gives an empty map; members whose value is not a text are left out.
std::map<std::string, std::string> readOptionalFile(const std::string& path);

/// The record for `modsDir` (empty for the game folder's "mods"). A per-folder record that does not exist yet
/// starts with the shared record's members whose bare file names exist in `modsDir`, and is dirty when any were
/// carried over.
optionalState loadOptionalState(const std::string& gameDir, const std::string& modsDir);

}  // namespace tavoro
