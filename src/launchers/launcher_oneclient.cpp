#include "launchers/launcher_oneclient.h"

#include "base/lenient_json.h"
#include "base/paths.h"
#include "base/platform.h"
#include "base/strutil.h"
#include "launchers/detect_io.h"
#include "launchers/folders.h"

namespace tavoro {

oneclientEnv currentOneclientEnv() {
  // The installer runs on Windows; the native build keeps the same rules so its tests and demo see them.
  return {"windows", homeDir(), appDataRoaming(), getEnv("LOCALAPPDATA").value_or(""),
          getEnv("XDG_DATA_HOME").value_or("")};
}

std::string oneclientLoaderName(std::int64_t id) {
  static const char* const names[] = {"Fabric 없음", "Forge", "NeoForge", "Quilt", "Fabric", "Ornithe"};
  return id >= 0 && id < static_cast<std::int64_t>(std::size(names)) ? names[id] : "";
}

std::pair<std::string, std::string> oneclientDirs(const oneclientEnv& env) {
  if (env.GOOS == "windows") {
    std::string local = env.LocalAppData;
    if (local.empty() && !env.Home.empty()) local = joinPath({env.Home, "AppData", "Local"});
    return {local.empty() ? "" : joinPath({local, "Polyfrost", "OneClient", "data"}),
            env.AppData.empty() ? "" : joinPath({env.AppData, "Polyfrost", "OneClient"})};
  }
  if (env.GOOS == "darwin") {
    if (env.Home.empty()) return {};
    const std::string support = joinPath({env.Home, "Library", "Application Support"});
    return {joinPath({support, "org.Polyfrost.OneClient"}), joinPath({support, "Polyfrost", "OneClient"})};
  }
  std::string share = env.XDGDataHome;
  if (share.empty() && !env.Home.empty()) share = joinPath({env.Home, ".local", "share"});
  if (share.empty()) return {};
  return {joinPath({share, "oneclient"}), joinPath({share, "Polyfrost", "OneClient"})};
}

std::string oneclientConfigDir(const oneclientEnv& env) {
  const auto [legacy, standard] = oneclientDirs(env);
  if (!legacy.empty() && exists(joinPath({legacy, "settings.json"}))) return legacy;
  if (!standard.empty() && isDir(standard)) return standard;
  return "";
}

oneclientData oneclientDataDir(const std::string& configDir) {
  std::string chosen, launchArgs;
  if (const auto bytes = readWholeFile(joinPath({configDir, "settings.json"}))) {
    // A value of the wrong type only empties its field, so what could be read is still used.
    (void)json::decodeBytes(*bytes, [&](json::ObjectReader& r) {
      r.text("data_dir", chosen);
      r.object("global_game_settings", launchArgs,
               [](json::ObjectReader& g, std::string& args) { g.text("launch_args", args); });
    });
  }
  chosen = trim(chosen);
  if (!chosen.empty() && exists(joinPath({chosen, "user_data.db"}))) return {chosen, launchArgs};
  return {configDir, launchArgs};
}

std::string oneclientClusterDir(const std::string& dataDir, const oneclientCluster& c) {
  return joinPath({dataDir, "clusters", c.Folder});
}

std::string oneclientGameDir(const std::string& dataDir, const oneclientCluster& c) {
  const std::string clusterDir = oneclientClusterDir(dataDir, c);
  if (c.Kind != 0 || exists(joinPath({clusterDir, ".dedicated_directory"}))) return clusterDir;
  if (const auto bytes = readWholeFile(joinPath({clusterDir, ".shared_group"}))) {
    // The group name becomes one folder under `shared`; anything that could name another folder is refused.
    const std::string group = trim(*bytes);
    if (isOneFolderName(group)) return joinPath({dataDir, "shared", group});
  }
  return joinPath({dataDir, ".minecraft"});
}

std::string oneclientModsDir(const std::string& dataDir, const std::string& gameDir, const std::string& globalArgs,
                             const oneclientCluster& c) {
  const std::string& args = c.LaunchArgs.empty() ? globalArgs : c.LaunchArgs;
  if (args.find("fabric.modsFolder") != std::string::npos) return joinPath({gameDir, "mods"});
  return joinPath({oneclientClusterDir(dataDir, c), "mods"});
}

}  // namespace tavoro
