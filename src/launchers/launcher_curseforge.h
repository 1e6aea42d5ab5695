#pragma once
// The CurseForge app keeps each Minecraft profile ("instance") in its own folder, which is also the game folder,
// beside a minecraftinstance.json that names the profile, its Minecraft version and its loader. The detector
// offers the Fabric instances of the server's version and shows the others as blocked; it can't create
// profiles, so when the app is installed without a usable instance it leaves a guide target for the notice.

#include <string>
#include <vector>

#include "launchers/launcher.h"

namespace tavoro {

/// The loader member of an instance file; a name containing "fabric" in any letter case means Fabric.
struct cfLoader {
  std::string Name;
};

/// What detection reads from an instance's minecraftinstance.json.
struct cfInstance {
  std::string Name;
  std::string GameVersion;
  cfLoader BaseModLoader;
};

/// The instance in minecraftinstance.json's `bytes`, or the parser's or decoder's error.
Result<cfInstance> decodeCfInstance(std::string_view bytes);

/// The three instance folders under the home folder, in search order, unchecked; empty when home is unknown.
std::vector<std::string> curseForgeRoots();
/// The folders whose presence means the app is installed, in order, unchecked.
std::vector<std::string> curseForgeAppDirs();

/// The detector of the CurseForge app.
class curseForgeLauncher : public Launcher {
 public:
  /// Usable and blocked instances in the order found (roots in order, instances by folder name), then the
  /// guide target when none is usable and the app is installed. Never fails.
  std::vector<Target> Detect(const Manifest& m) override;
  std::string DisplayName() const override { return "CurseForge"; }
  std::string ID() const override { return "curseforge"; }

  /// Creates the instance's mods folder and returns the instance folder; fails with the platform's error.
  static Result<std::string> setup(const std::string& instanceDir);
};

}  // namespace tavoro
