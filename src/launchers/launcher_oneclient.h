#pragma once
// OneClient keeps its profiles ("clusters") in an SQLite database, user_data.db, in its data folder, and each
// cluster's files under `clusters` there; clusters may share one game folder. The detector reads the clusters from
// a private copy of the database, offers those that run Fabric for the server's version, and leaves out optional
// manifest mods that OneClient already puts into the cluster (its installed mods and its bundles). It never writes
// OneClient's files; the set-up only creates missing folders.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "launchers/launcher.h"

namespace tavoro {

class SqliteDatabase;

/// The environment the folder rules depend on, so the rules of every system can be checked anywhere.
struct oneclientEnv {
  std::string GOOS;  ///< "windows", "darwin" or another system's name
  std::string Home;
  std::string AppData;
  std::string LocalAppData;
  std::string XDGDataHome;
};

/// The record for this process: Windows rules over the user's home, APPDATA, LOCALAPPDATA and XDG_DATA_HOME.
oneclientEnv currentOneclientEnv();

/// One cluster as the database describes it.
struct oneclientCluster {
  std::int64_t ID = 0;
  std::string Name;
  std::string Folder;  ///< folder name under the data folder's `clusters`
  std::string GameVersion;
  std::int64_t Loader = 0;  ///< OneClient's loader id; oneclientLoaderFabric is Fabric
  std::string LoaderVersion;
  std::int64_t Kind = 0;  ///< 0: the game folder may be shared with other clusters
  std::string LaunchArgs;
  bool TakesBundles = false;
  /// Modrinth project id to where OneClient already provides it from.
  std::map<std::string, std::string> Projects;
};

inline constexpr std::int64_t oneclientLoaderFabric = 4;
/// The display name of a loader id, or "" for an id OneClient doesn't define.
std::string oneclientLoaderName(std::int64_t id);

/// The (legacy, standard) folders OneClient may keep its settings in under `env`; "" where one can't be formed.
std::pair<std::string, std::string> oneclientDirs(const oneclientEnv& env);
/// The legacy folder when it holds settings.json, else the standard folder when it is a folder, else "".
std::string oneclientConfigDir(const oneclientEnv& env);

/// The data folder and the launch arguments of all clusters, from the configuration folder's settings.json.
struct oneclientData {
  std::string Dir;
  std::string LaunchArgs;
};
/// settings.json's data_dir when that folder holds user_data.db, else `configDir`; an unreadable settings file
/// counts as empty.
oneclientData oneclientDataDir(const std::string& configDir);

/// The clusters of `dataDir`'s user_data.db, read from a private copy that is gone on return, sorted by name in
/// lower case, each with its Projects; fails when the copy can't be made or opened or no cluster query runs.
Result<std::vector<oneclientCluster>> readOneclientClusters(const std::string& dataDir);

/// True when a cluster row's folder name is one plain folder name under `clusters`: not empty, not "." or "..",
/// without a separator, ":" or a control character. A row with any other folder is not a cluster the detector can
/// use, since its files would land outside the data folder.
bool oneclientFolderName(const std::string& folder);

/// dataDir + "clusters" + the cluster's folder name.
std::string oneclientClusterDir(const std::string& dataDir, const oneclientCluster& c);
/// The folder the cluster plays from: its own folder, a shared group folder, or the data folder's `.minecraft`.
std::string oneclientGameDir(const std::string& dataDir, const oneclientCluster& c);
/// The game folder's `mods` when the launch arguments set fabric.modsFolder, else the cluster folder's `mods`.
std::string oneclientModsDir(const std::string& dataDir, const std::string& gameDir, const std::string& globalArgs,
                             const oneclientCluster& c);

/// The Modrinth projects OneClient already puts into the cluster (installed mods, then wanted bundle mods), each
/// with where from; what can't be read is left out.
std::map<std::string, std::string> oneclientProjects(const SqliteDatabase& db, const std::string& dataDir,
                                                     const oneclientCluster& c);

/// What a bundle archive's modrinth.index.json says.
struct mrpackFile {
  std::string ID;
  bool Enabled = false;
};
struct mrpackIndex {
  std::string Name;
  bool Enabled = false;
  std::vector<mrpackFile> Files;
};
/// The index of the archive at `path`; fails when the archive can't be read, has no modrinth.index.json
/// ("modrinth.index.json 없음") or the index can't be decoded.
Result<mrpackIndex> readMrpackIndex(const std::string& path);

/// The project id of a download URL of the Modrinth file host (".../data/<id>/..."), or "".
std::string modrinthProjectID(const std::string& url);

/// The skip rule of a cluster's target: the optional Fabric manifest files whose Modrinth project the cluster
/// already has, each with the reason.
std::function<std::map<std::string, std::string>(const Manifest&)> oneclientSkipFiles(const oneclientCluster& c);

/// The targets under `env`: usable clusters (or the guide), then blocked ones; nothing without OneClient.
std::vector<Target> detectOneclientIn(const Manifest& m, const oneclientEnv& env);

/// The detector of OneClient.
class oneclientLauncher : public Launcher {
 public:
  /// detectOneclientIn with the current environment. Never fails.
  std::vector<Target> Detect(const Manifest& m) override;
  std::string DisplayName() const override { return "OneClient"; }
  std::string ID() const override { return "oneclient"; }
};

}  // namespace tavoro
