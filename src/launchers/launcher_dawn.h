#pragma once
// The Dawn launcher (formerly Feather) keeps each profile in a folder under `profiles` in its data folder,
// described by a profile.json. A profile plays either from its own `.minecraft` (standalone) or from a game
// folder shared by its sync group under `auto-sync`, with its own mods in `private-game-content` (synced). The
// detector offers the Fabric profiles of the server's version with the right game, mods and options paths, and
// asks for the mods to go into the other layout's mods folder as well when the profile has one. It never writes
// Dawn's files; the set-up only creates missing mods folders.

#include <string>
#include <vector>

#include "launchers/launcher.h"

namespace tavoro {

/// A profile's sync-group membership: Kind is "member", "none" or something else.
struct dawnMembership {
  std::string Kind;
  std::string GroupID;
};

/// What detection reads from a profile.json (all under its "profile" member; the profile's id is not needed).
struct dawnProfile {
  std::string Name;
  std::string MinecraftVersion;
  std::string LoaderKind;  ///< "fabric" in any ASCII letter case means Fabric
  dawnMembership Membership;
};

/// Where a usable profile's files go.
struct dawnLayout {
  std::string GameDir;        ///< holds the options file and servers.dat
  std::string ModsDir;        ///< the mods folder to install into
  std::string OptionsFile;    ///< receives the key bindings; "" means GameDir's options.txt
  bool Synced = false;
  std::string MirrorModsDir;  ///< the other layout's mods folder when that layout exists, else ""
};

/// The profile in profile.json's `bytes`, or the parser's or decoder's error.
Result<dawnProfile> decodeDawnProfile(std::string_view bytes);

/// The first of roaming + ".dawn" and roaming + "dawn" that has a `profiles` folder, or "".
std::string dawnRoot();
/// gameDir + "feather" + "mc_options_v2.txt": the options file Dawn's own game settings live in.
std::string dawnOptionsFile(const std::string& gameDir);
/// The layout of profile folder `profileDir` in sync group `group` of data folder `root`.
dawnLayout dawnSyncedLayout(const std::string& root, const std::string& profileDir, const std::string& group);
/// The layout of profile folder `profileDir` playing from its own `.minecraft`.
dawnLayout dawnStandaloneLayout(const std::string& profileDir);
/// The layout the membership selects; an unknown or unusable membership falls back on what exists on disk.
dawnLayout dawnLayoutOf(const std::string& root, const std::string& profileDir, const dawnMembership& membership);

/// Creates the layout's mods folder and mirror folder and returns its game folder; fails with the player-facing
/// text when the game folder doesn't exist (it is never created here) or with the platform's error.
Result<std::string> setupDawn(const dawnLayout& layout);

/// The detector of the Dawn launcher.
class dawnLauncher : public Launcher {
 public:
  /// The usable profiles (or, when there is none, the guide target), then the blocked profiles, each in
  /// folder-name order; nothing without a data folder. Never fails.
  std::vector<Target> Detect(const Manifest& m) override;
  std::string DisplayName() const override { return "Dawn (구 Feather)"; }
  std::string ID() const override { return "dawn"; }
};

}  // namespace tavoro
