// Feeds an arbitrary profile.json to the Dawn reader and lays the profile out the way the detector does. As the
// system sees the paths, whatever group id the file names: the game folder is the profile's own or lies in one
// sync group's folder, the mods and mirror folders are the profile's, and the options file is the game's.

#include <cstdint>
#include <string>

#include "base/paths.h"
#include "fuzz_support.h"
#include "install/containment.h"
#include "launchers/launcher_dawn.h"

namespace {

using tavoro::fuzz::require;
using tavoro::fuzz::systemView;

void requireInside(const std::string& root, const std::string& path) {
  if (!path.empty()) require(tavoro::isInside(root, systemView(path)));
}

// A data folder with one profile that has both layouts on disk and the default sync group.
struct DawnTree {
  std::string root, profile;
  DawnTree() : root(tavoro::fuzz::freshDir("dawn")), profile(tavoro::joinPath({root, "profiles", "p"})) {
    for (const char* dir : {".minecraft", "private-game-content"})
      require(static_cast<bool>(tavoro::createDirs(tavoro::joinPath({profile, dir}))));
    require(static_cast<bool>(tavoro::createDirs(tavoro::joinPath({root, "auto-sync", "groups", "default"}))));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const DawnTree tree;
  static const std::string groups = tavoro::joinPath({tree.root, "auto-sync", "groups"});
  auto profile = tavoro::decodeDawnProfile(tavoro::fuzz::textOf(data, size));
  if (!profile) return 0;
  const tavoro::dawnLayout l = tavoro::dawnLayoutOf(tree.root, tree.profile, profile.value().Membership);
  // The game folder is the profile's own or one group's folder; mods stay with the profile, options with the game.
  const std::string game = systemView(l.GameDir);
  require(game == tavoro::joinPath({tree.profile, ".minecraft"}) || tavoro::isInside(groups, game));
  requireInside(tree.profile, l.ModsDir);
  requireInside(tree.profile, l.MirrorModsDir);
  requireInside(game, l.OptionsFile);
  return 0;
}
