#pragma once
// Prism Launcher, MultiMC and PolyMC share one instance layout: a data folder with an instances folder
// (`instances` unless the launcher's settings file names another), each instance holding its component list
// `mmc-pack.json`, its settings `instance.cfg` and a game folder. One detector type serves all three: it offers
// instances that run the server's Minecraft version without a foreign loader (adding the Fabric component when
// they lack it), shows the others as blocked, and offers one create-new entry per data folder that makes an
// instance named after the server.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/build_settings.h"
#include "launchers/launcher.h"

namespace tavoro {

/// What detection needs from an instance's component list.
struct packInfo {
  std::string minecraft;   ///< "version" of the last "net.minecraft" component
  bool hasFabric = false;  ///< a "net.fabricmc.fabric-loader" component is present
  std::string foreignUID;  ///< the last Forge, NeoForge, Quilt or LiteLoader component's uid, or ""
  bool ok = false;         ///< the file was read and decoded and names a Minecraft version
};

/// The component list at `path`; not ok when it can't be read or decoded or names no Minecraft version.
packInfo inspectPack(const std::string& path);

/// Appends the Fabric loader component (keeping every member of every other component) unless one is there,
/// writing a temporary file beside the list and renaming it over. Fails with "게임 설정을 읽지 못했습니다. (…)"
/// or "게임 설정이 올바르지 않습니다. (…)" around the cause, or with the platform's write error.
Result<void> addFabricToPack(const std::string& path, const std::string& loaderVersion);

/// The component list of a new instance: Minecraft (marked important) and the Fabric loader.
std::string newPackText(const std::string& mc, const std::string& loaderVersion);

/// The value of `key` (letter case ignored) among the top-level lines of a settings file's text, in either
/// form the launchers write; none when the key is not there.
std::optional<std::string> cfgSetting(std::string_view text, std::string_view key);

/// cfgSetting of the file at `path`; none when the file can't be read either.
std::optional<std::string> readCfgSetting(const std::string& path, std::string_view key);

/// The data folders of the launcher whose folder is named `appDir`: under the roaming folder, then under
/// LOCALAPPDATA; unknown ones are left out (not checked for existence).
std::vector<std::string> prismDirs(const std::string& appDir);

/// The game folder the launcher runs an instance in: `minecraft` when it exists, else `.minecraft` when that is
/// a folder, else `minecraft` (which the set-up creates).
std::string gameDirOf(const std::string& instanceDir);

/// The detector of one Prism-family launcher.
class prismLauncher : public Launcher {
 public:
  /// A launcher with its target id, display name, data folder name and the name of its settings file in that
  /// folder; Fabric is checked at `fabricBase`.
  prismLauncher(std::string id, std::string name, std::string appDir, std::string settingsFile,
                std::string fabricBase = fabricMeta);

  /// Per existing data folder whose instances folder exists: usable instances in byte order of their folder
  /// names, each labelled by the name in its instance.cfg (else its folder name), then its create-new entry;
  /// after all folders the blocked instances. Never fails.
  std::vector<Target> Detect(const Manifest& m) override;
  std::string DisplayName() const override { return name_; }
  std::string ID() const override { return id_; }

  /// Adds Fabric to the instance when it lacks it (after checking the service knows the pair) and creates the
  /// game folder's mods folder; returns the game folder or the player-facing error.
  Result<std::string> useExisting(const std::string& instanceDir, bool hasFabric, const Manifest& m) const;
  /// The instances folder of the data folder: InstanceDir of the launcher's settings file, absolute or relative
  /// to the data folder, and `instances` when the file or the key is missing or empty.
  std::string instancesDir(const std::string& dataDir) const;
  /// The folder of the instance createNew makes for the manifest's profile name.
  std::string newInstanceDir(const std::string& dataDir, const Manifest& m) const;

  /// Creates (or refreshes) the instance named after the server in the instances folder of `dataDir`: its mods folder, its component
  /// list and, when missing, its settings file; returns its game folder or the player-facing error.
  Result<std::string> createNew(const std::string& dataDir, const Manifest& m) const;

 private:
  std::vector<Target> detectDataDir(const std::string& dataDir, const Manifest& m, std::vector<Target>& blocked) const;
  Result<void> checkFabric(const Manifest& m) const;

  std::string id_;
  std::string name_;
  std::string appDir_;
  std::string settingsFile_;
  std::string fabricBase_;
};

}  // namespace tavoro
