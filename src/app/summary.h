#pragma once
// The texts shown to the player at the end of an install.

#include <string>
#include <vector>

#include "install/apply.h"
#include "launchers/launcher.h"
#include "remote/manifest.h"

namespace tavoro {

/// Where the summary says the server's files went: a launcher's entry, or the folder the player named.
struct summaryPlace {
  std::string launcherName;
  std::string entry;
  std::string folder;  ///< set for the manual target: the texts name this folder instead of an entry to pick
};

/// The summary: first install, already up to date (with the check's count of files, `verified`), or an update
/// with its counts; then the server-list and verification sentences when they apply (`serverName` empty and
/// `verified` 0 leave them out).
std::string installSummary(const Manifest& m, const applyResult& counts, const summaryPlace& place, int verified,
                           const std::string& serverName);

/// The sentence appended to the summary when a damaged server list was moved aside (`setAside` its new name), or
/// "" when none was.
std::string serverListSetAsideLine(const std::string& setAside);

/// The profile as the summary names it: the target's label, or the manifest's profile name for a profile made in
/// this run.
std::string entryName(const Target& t, const Manifest& m);

/// Where the mods went, naming the launchers of notice rows that were not installed into.
std::string installPlaceLine(const std::string& entry, const std::vector<Target>& targets, const Target& t);


/// The result page of the window pictures (-preview): the place line of the no-Fabric list's first target, an empty line, the summary.
std::string previewSummary(const Manifest& m);
}  // namespace tavoro
