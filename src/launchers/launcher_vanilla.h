#pragma once
// The official Minecraft launcher: the profiles of its profile file, each offered when it runs Fabric for the
// server's Minecraft version and shown as blocked otherwise, and one create-new entry that installs the Fabric
// version and adds a profile of the server's own. The Microsoft Store build of the launcher keeps its profiles in
// a second file beside the first; both are read and, when the second exists, both receive the new profile.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "launchers/launcher.h"

namespace tavoro {

/// The profile file of the launcher, in its folder.
inline constexpr const char* kVanillaProfilesFile = "launcher_profiles.json";
/// The profile file of the launcher's Microsoft Store build, beside the first.
inline constexpr const char* kStoreProfilesFile = "launcher_profiles_microsoft_store.json";
/// The launcher's programs, of its own installer and of the Store build; either holds the profiles while it runs.
inline constexpr const char* kLauncherPrograms[] = {"MinecraftLauncher.exe", "Minecraft.exe"};

/// One profile as detection reads it.
struct vanillaProfile {
  std::string Name;           ///< "name"; may be empty
  std::string Type;           ///< "type": "latest-release", "latest-snapshot", "custom", ...
  std::string LastVersionID;  ///< "lastVersionId": also the folder name under versions
  std::string GameDir;        ///< "gameDir"; empty means the launcher folder itself
};

/// The profiles of a profile file by key, in ascending byte order of the keys.
struct vanillaProfiles {
  std::map<std::string, vanillaProfile> Profiles;
};

/// The profiles of the file at `path`, decoded leniently: a missing, unreadable or non-JSON file gives none, and
/// whatever a partly wrong file holds is kept.
vanillaProfiles readVanillaProfiles(const std::string& path);

/// The Minecraft version of a Fabric version id (fabric-loader-0.16.10-1.21.4 gives 1.21.4); nullopt for other
/// ids and when nothing follows the loader version.
std::optional<std::string> fabricVersionFor(const std::string& id);
/// True when the id, letter case ignored, names Forge, NeoForge, Quilt or OptiFine.
bool otherLoaderProfile(const std::string& id);

/// Why a profile can't take the server's mods: its Minecraft version and the display name of its loader, as far
/// as the version id tells them.
struct vanillaBlock {
  std::string version;
  std::string loader;
  bool blocked = false;
};
/// The verdict for a profile that starts version `id`.
vanillaBlock vanillaBlocked(const std::string& id, const Manifest& m);

/// The profile's name, or its key when the name is empty.
std::string displayNameOf(const vanillaProfile& p, const std::string& key);

/// The detector of the official launcher.
class vanillaLauncher : public Launcher {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  /// Fabric profiles from the build's metadata service, times from the system clock.
  vanillaLauncher();
  /// Fabric profiles from the service at `fabricBase`, set-up times from `now`.
  vanillaLauncher(std::string fabricBase, Clock now);

  /// Per launcher folder: its profiles in key order (the Store file's after the others), then the create-new
  /// entry. Never fails.
  std::vector<Target> Detect(const Manifest& m) override;
  std::string DisplayName() const override { return "마인크래프트 공식 런처"; }
  std::string ID() const override { return "vanilla"; }

  /// The launcher folder: the default game folder when it exists (at most one entry).
  std::vector<std::string> roots() const;
  /// Installs the Fabric version file under root, creates root/tavoro/<safe profile name>/mods and the profile;
  /// returns that game folder, or the Fabric service's error, the version-file write error or the platform's.
  Result<std::string> createNew(const std::string& root, const Manifest& m) const;
  /// Adds or refreshes the profile "tavoro-<safe profile name>" in the profile file (and in the Store build's
  /// file when it exists); a file that isn't a JSON object is moved aside first. Fails, leaving the file as it
  /// was, when it exists but can't be read, or is broken and can't be moved aside; or with the platform's text
  /// when it can't be written.
  Result<void> upsertProfile(const std::string& root, const Manifest& m, const std::string& versionID,
                             const std::string& gameDir) const;

 private:
  std::vector<Target> detectRoot(const std::string& root, const Manifest& m) const;

  std::string fabricBase_;
  Clock now_;
};

}  // namespace tavoro
