#pragma once
// The install manifest that the server operator publishes: what to install, where, and how to check it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hash.h"
#include "base/result.h"

namespace tavoro {

/// The mod loader the server runs.
struct Loader {
  std::string Type;     ///< must be "fabric" in any letter case
  std::string Version;  ///< the Fabric loader version
};

/// What an entry's "overwrite" text asks of an install; the texts are compared exactly.
enum class updatePolicy {
  always,    ///< "always", or no text: a file in place is replaced when it does not match its digest
  once,      ///< "once" or "never": a file in place is never replaced, and only its presence is checked
  optional,  ///< "optional": each version is delivered at most once per mods folder
  unknown,   ///< any other text: downloaded on every install, checked like "always"
};

/// One managed file.
struct File {
  std::string Path;  ///< relative to the game folder; "mods/…" goes to the target's mods folder
  std::string URL;
  std::string SHA256;
  std::string SHA512;
  std::string SHA1;
  std::int64_t Size = 0;  ///< 0 means unknown
  std::string Overwrite;  ///< the update policy as written; "" means "always"
  std::string Loader;     ///< "" means every loader
  std::string ModID;
  std::string Key;  ///< identity of an optional file across versions; "" means the file name
  std::vector<std::string> Mirrors;  ///< addresses tried in order after URL failed for good

  /// The update policy that Overwrite names.
  updatePolicy policy() const;
  /// True when the entry is for every loader or for Fabric (letter case ignored).
  bool forThisLoader() const;
  /// The strongest digest given (SHA-512, then SHA-256, then SHA-1), or an empty Hash when there is none.
  Hash hash() const;
  /// Key, or the last element of Path (backslashes and slashes both separate).
  std::string optionalKey() const;
  /// True when the entry goes into the target's mods folder: its path in the "/" form begins with "mods/".
  bool isMod() const;
};

/// A manifest path with every backslash turned into "/", the form in which manifest paths are compared.
std::string slashedPath(std::string path);

/// The name by which a manifest path is matched wherever a path is treated specially (the skip map, the key
/// merge's options.txt, the optional record, two entries with one destination, the cleanup's own files), on
/// every build as Windows reads it: the path cleaned (elements "/"-separated, without empty and "." elements,
/// ".." resolved, each element without its trailing dots and blanks) and its letter case folded (fileNameFold).
/// "./options.txt", "/options.txt", "options.txt." and "Options.TXT " all give "options.txt".
std::string destKey(std::string_view path);

/// Orders texts by destKey, so a map keyed by manifest paths finds every spelling of one destination.
struct destKeyLess {
  bool operator()(std::string_view a, std::string_view b) const;
};

/// Fails with the invalid-manifest text naming the path when two entries for this loader have one destKey.
Result<void> checkDestinations(const std::vector<File>& files);

/// A Modrinth project resolved to a file entry at install time.
struct ModrinthDep {
  std::string Project;
  std::string Dir;        ///< relative folder written with "/"; "" means "mods"
  std::string Overwrite;  ///< the resulting entry's policy
};

/// The multiplayer server to add to the game's server list.
struct ServerEntry {
  std::string Name;
  std::string Address;
};

/// The whole document.
struct Manifest {
  std::int64_t Version = 0;
  std::int64_t Serial = 0;  ///< goes up with every signed release; 0 when absent
  std::string Name;
  std::string ProfileName;
  std::string Minecraft;
  tavoro::Loader Loader;
  std::vector<File> Files;
  std::vector<ModrinthDep> Modrinth;
  std::vector<std::string> Remove;
  std::optional<ServerEntry> Server;
};

/// The most files a manifest may list; a longer list is refused before its entries are decoded.
inline constexpr std::size_t kMaxManifestFiles = 100000;

/// Decodes, validates and completes a manifest; fails with the player-facing text of the first problem.
Result<Manifest> ParseManifest(std::string_view bytes);

/// The rules a build with trusted keys adds to ParseManifest's: a positive `serial` (else the invalid-manifest
/// text naming serial) and every file entry pinned by sha256 or sha512 (else the text naming the entry).
Result<void> checkSignedRules(const Manifest& m);

}  // namespace tavoro
