#pragma once
// The Modrinth App keeps its profile list in an SQLite database, app.db, in its configuration folder, and each
// profile's game folder under "profiles" in its data folder. The detector reads a private copy of the database
// (with its write-ahead log), never the app's own file, in either of the two layouts the app has used. Fabric
// profiles of the server's version that are fully installed are offered; it can't create profiles, so without a
// usable one it leaves a guide target for the notice.

#include <string>
#include <vector>

#include "launchers/launcher.h"

namespace tavoro {

/// One row of the profile query, all text, in the query's column order.
struct modrinthProfile {
  std::string Name;
  std::string Path;
  std::string GameVersion;
  std::string Loader;
  std::string LoaderVersion;
  std::string Stage;
};

/// The profiles read from the database and the folder that holds their "profiles" folder.
struct modrinthProfiles {
  std::vector<modrinthProfile> profiles;
  std::string dataDir;
};

/// The app's configuration folder (THESEUS_CONFIG_DIR, then ModrinthApp, then com.modrinth.theseus in the
/// roaming folder), the first that holds app.db; empty when none does.
std::string modrinthRoot();

/// The profiles of the database in `configDir`, sorted by lower-cased name, read from a copy in a temporary
/// folder that is gone again on return; rows that can't be read as six texts are skipped. Fails when the
/// database can't be copied or opened, or neither layout's profile table can be read.
Result<modrinthProfiles> readModrinthProfiles(const std::string& configDir);

/// The detector of the Modrinth App.
class modrinthLauncher : public Launcher {
 public:
  /// Usable profiles (or the guide target when there is none), then blocked ones, each by name; nothing when
  /// the app is not installed. Never fails.
  std::vector<Target> Detect(const Manifest& m) override;
  std::string DisplayName() const override { return "Modrinth 앱"; }
  std::string ID() const override { return "modrinth"; }

  /// Creates the profile folder's mods folder and returns the profile folder; fails when the profile folder
  /// is missing (the player has to start the profile once) or the mods folder can't be made.
  static Result<std::string> setup(const std::string& profileDir);
};

}  // namespace tavoro
