#pragma once
// The check of an install on disk: every managed Fabric file, files of other loaders left in the mods folder,
// second versions of managed mods, and the server entry. It only reads; the repair step acts on its problems.

#include <set>
#include <string>
#include <vector>

#include "install/apply.h"
#include "remote/manifest.h"

namespace tavoro {

/// What a verifyProblem found wrong; the repair acts by it.
enum class problemKind {
  missing,    ///< a checked file is not there
  size,       ///< a checked file has another size than the manifest's
  hash,       ///< a checked file's digest differs or can't be computed
  loader,     ///< a file meant for another loader lies in the mods folder
  duplicate,  ///< another version of a managed mod lies in the mods folder
  server,     ///< the manifest's server is not in the game's server list
};

/// One thing found wrong.
struct verifyProblem {
  problemKind Kind;
  std::string Path;    ///< the manifest path as written, "mods/" + name for a duplicate, "servers.dat"
  std::string Detail;  ///< the player-facing explanation
  const tavoro::File* File = nullptr;  ///< the entry inside the manifest's list for missing/size/hash, else null
  std::string Dest;                    ///< the path on disk the problem concerns
};

/// The outcome of one check.
struct verifyReport {
  int Checked = 0;  ///< managed files checked
  int Skipped = 0;  ///< managed files that are not a target of this install
  std::vector<verifyProblem> Problems;
  std::vector<std::string> Lines;  ///< one log line per item, in the order checked

  /// True when nothing was found wrong.
  bool ok() const { return Problems.empty(); }
};

/// Checks the result of an install of `m` into `gameDir` and `modsDir` (the game folder's "mods" when empty);
/// `written` holds the manifest paths this run downloaded, `skip` the entries the target does not take. Never
/// fails: every obstacle is a problem or passed over. Problems come per file in manifest order, then duplicates
/// by ascending mod id, then the server.
verifyReport Verify(const Manifest& m, const std::string& gameDir, const std::string& modsDir,
                    const std::set<std::string>& written, const SkipMap& skip);

/// Whether a server is in a game folder's list, and its resource-pack status word.
struct serverListing {
  bool listed = false;
  std::string status;  ///< "packStatus" when set, else "prompt", "enabled" or "disabled"; "" when not listed
};

/// Looks for `address` in gameDir's servers.dat (surrounding blanks and letter case ignored); an
/// absent, unreadable or malformed file means not listed.
serverListing serverListed(const std::string& gameDir, const std::string& address);

}  // namespace tavoro
