/*
 * Lists the folders an install writes to, then clears them of what unfinished runs left behind.
 * The sweep takes its list as given and tests no path itself, so links leading outside have to be
 * ruled out while the list is built.
 */
#include "install/leftovers.h"

#include <set>

#include "base/paths.h"
#include "base/temp_names.h"
#include "base/textfmt.h"
#include "install/apply.h"
#include "install/containment.h"
#include "install/mods_folder.h"
#include "install/optional.h"
#include "install/placement.h"

namespace tavoro {

std::vector<std::string> installFolders(const Manifest& m, const Target& t, const std::string& gameDir) {
  std::vector<std::string> folders;
  std::set<std::string> seen;
  auto add = [&](const std::string& dir) {
    // Duplicates are judged by absolute path, but the folder is kept in the spelling that came
    // first.
    if (seen.insert(mustAbs(dir)).second) folders.push_back(dir);
  };
  add(gameDir);
  add(modsFolder(gameDir, t.ModsDir));
  for (const auto& extra : t.MirrorModsDirs) add(extra);
  // A folder behind a link that leads out of the game or mods folder is not ours to clean.
  for (const File& f : m.Files) {
    if (!f.forThisLoader()) continue;
    // An entry "config/a/b.json" adds the game folder's "config/a", not the file itself.
    if (const auto [dest, root] = fileDest(f, gameDir, t.ModsDir); staysInside(root, dest)) add(parentDir(dest));
  }
  if (const std::string record = sharedOptionalStatePath(gameDir); staysInside(gameDir, record)) add(parentDir(record));
  return folders;
}

void sweepLeftovers(const std::vector<std::string>& folders, const LineSink& log) {
  for (const auto& dir : folders) {
    // Set-aside files go back under their own names before any leftover is deleted.
    for (const auto& restored : restoreSetAside(dir, log))
      log(format("  복구     %s (끝나지 못한 설치가 옮겨 둔 파일)", restored));
    for (const auto& removed : removeLeftoverTemps(dir))
      log(format("  제거     %s (끝나지 못한 설치가 남긴 임시 파일)", removed));
  }
}

}  // namespace tavoro
