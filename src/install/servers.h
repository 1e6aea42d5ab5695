#pragma once
// The community's server in the game's multiplayer list (servers.dat in the game folder): added once, never
// changing or removing the player's own entries.

#include <cstdint>
#include <string>

#include "base/log.h"
#include "install/nbt.h"

namespace tavoro {

/// The file name of the game's server list, directly in the game folder.
inline constexpr const char* kServerListFile = "servers.dat";
/// The largest server list that is read: a real one holds a few kilobytes, and decoding a huge one costs many
/// times its size in memory. A larger file counts as damaged.
inline constexpr std::uintmax_t kMaxServerListBytes = 32u << 20;

/// What reading a server list found.
struct serverList {
  enum Status { missing, unreadable, damaged, ok };
  Status status = missing;
  nbtCompound root;     ///< the document when ok
  std::string problem;  ///< why it is unreadable or damaged
};

/// Reads and decodes the server list at `path`; a file over kMaxServerListBytes or that is no NBT document is
/// damaged.
serverList readServerList(const std::string& path);

/// What EnsureServerEntry did.
struct serverEntryResult {
  bool written = false;  ///< the list was written in this call
  std::string setAside;  ///< the new name of a damaged list moved aside before a new one was written, or ""
};

/// Appends the server `address` (shown as `name`, or "타보로" when that is blank) to the server list in `gameDir`
/// unless an entry already has that address, both compared without surrounding blanks and ignoring letter case;
/// the address is written without its blanks. A damaged list is moved aside and a new one holding only the
/// server written. Every failure is logged through `log` and leaves the file as it was.
serverEntryResult EnsureServerEntry(const std::string& gameDir, const std::string& name, const std::string& address,
                                    const LineSink& log);

}  // namespace tavoro
