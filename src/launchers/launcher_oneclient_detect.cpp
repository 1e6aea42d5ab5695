// Turning OneClient's clusters into install targets.

#include "base/paths.h"
#include "base/textfmt.h"
#include "launchers/guide_target.h"
#include "launchers/launcher_oneclient.h"

namespace tavoro {
namespace {

constexpr const char* kID = "oneclient";
constexpr const char* kName = "OneClient";

// The game and mods folders are created only inside a cluster folder OneClient has made: a missing one means the
// cluster was never started (or was deleted), and making it here would not make OneClient use it.
Result<std::string> setupCluster(const std::string& clusterDir, const std::string& gameDir,
                                 const std::string& modsDir) {
  if (!isDir(clusterDir))
    return Error(
        format("OneClient 의 클러스터 폴더를 찾지 못했습니다.\nOneClient 에서 이 클러스터로 게임을 한 번 "
               "실행한 뒤 다시 시도해 주세요.\n(%s)",
               clusterDir));
  // The mods folder is worked out separately from the game folder, so each is created in its own
  // right. The first failure is returned at once, and a folder already made stays.
  for (const std::string& dir : {gameDir, modsDir})
    if (auto made = createDirs(dir); !made) return made.error();
  return gameDir;
}

Target usableTarget(const std::string& label, const std::string& dataDir, const std::string& globalArgs,
                    const oneclientCluster& c) {
  // All three paths are fixed at detection time. The mods folder depends on the game folder and on
  // the launch arguments shared by the clusters, so the game folder has to be resolved first.
  const std::string clusterDir = oneclientClusterDir(dataDir, c);
  const std::string gameDir = oneclientGameDir(dataDir, c);
  const std::string modsDir = oneclientModsDir(dataDir, gameDir, globalArgs, c);
  Target t;
  t.LauncherID = kID;
  t.LauncherName = kName;
  t.Label = label;
  t.Root = clusterDir;
  t.Note = c.LoaderVersion.empty() ? "Fabric" : "Fabric " + c.LoaderVersion;
  t.ModsDir = modsDir;
  t.SkipFiles = oneclientSkipFiles(c);
  // The closures hold copies of the paths because the target outlives both the cluster reference
  // and these locals. The manifest is ignored, since the cluster alone decides the folders.
  t.Setup = [clusterDir, gameDir, modsDir](const Manifest&) { return setupCluster(clusterDir, gameDir, modsDir); };
  t.GameDir = [gameDir](const Manifest&) { return gameDir; };
  return t;
}

}  // namespace

// An empty result means there is no config folder or no user_data.db in the data folder. Otherwise
// the list holds at least one entry: the usable clusters, or a guide entry when there are none,
// followed by the blocked ones.
std::vector<Target> detectOneclientIn(const Manifest& m, const oneclientEnv& env) {
  const std::string configDir = oneclientConfigDir(env);
  if (configDir.empty()) return {};
  const oneclientData data = oneclientDataDir(configDir);
  if (!exists(joinPath({data.Dir, "user_data.db"}))) return {};

  // A failed read is not fatal: the list stays empty, a note is recorded, and the code below ends
  // up offering the guide entry.
  std::vector<oneclientCluster> clusters;
  if (auto read = readOneclientClusters(data.Dir); read)
    clusters = std::move(read).value();
  else
    addDetectNote(format("OneClient 클러스터 목록을 읽지 못했습니다: %v", read.error().text()));

  std::vector<Target> out, blocked;
  for (const oneclientCluster& c : clusters) {
    const std::string label = c.Name.empty() ? c.Folder : c.Name;
    const std::string known = oneclientLoaderName(c.Loader);
    // Stays empty for Fabric, so a non-empty value alone marks a foreign loader. A number without
    // a known name, say 99, is shown as "로더 99". A Fabric cluster on the wrong game version is
    // blocked with this still empty.
    std::string loader;
    if (c.Loader != oneclientLoaderFabric) loader = known.empty() ? format("로더 %d", c.Loader) : known;
    if (c.GameVersion != m.Minecraft || !loader.empty()) {
      addDetectNote(blockedProfileNote("OneClient", label, versionAndLoader(c.GameVersion, known, loader)));
      blocked.push_back(blockedTarget(kID, kName, label, oneclientClusterDir(data.Dir, c), m, c.GameVersion, loader));
      continue;
    }
    out.push_back(usableTarget(label, data.Dir, data.LaunchArgs, c));
  }
  // Tested before the blocked entries are appended, so a player whose clusters are all blocked
  // still gets the guide entry, ahead of them.
  if (out.empty()) out.push_back(guideTarget(kID, kName, data.Dir));
  out.insert(out.end(), std::make_move_iterator(blocked.begin()), std::make_move_iterator(blocked.end()));
  return out;
}

std::vector<Target> oneclientLauncher::Detect(const Manifest& m) { return detectOneclientIn(m, currentOneclientEnv()); }

}  // namespace tavoro
