#include "launchers/launcher_prism.h"


#include "base/paths.h"
#include "base/platform.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "launchers/detect_io.h"
#include "launchers/folders.h"
#include "remote/fabric.h"

namespace tavoro {
namespace {

constexpr const char* kNoFabricForVersion =
    "이 마크 버전(%s)에 맞는 실행 환경을 찾지 못했습니다.\n관리자에게 알려 주세요.";

Result<std::string> withModsFolder(const std::string& gameDir) {
  if (auto made = createDirs(joinPath({gameDir, "mods"})); !made) return made.error();
  return gameDir;
}

// An instance.cfg without a ConfigVersion line is read in its plain form: line by line as key=value, an
// unescaped '#' starting a comment, the value trimmed, a backslash taking the next character as it is, and one
// pair of enclosing quotes dropped from a value holding ';', '=' or ','. Keys such as PreLaunchCommand run
// programs: a line break in the server's profile name would add keys of the manifest's choosing, so control
// characters become blanks and the name stays on its own line.
std::string cfgValue(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  text = trim(text);
  std::string out;
  for (const char c : text) {
    if (c == '\\' || c == '#') out += '\\';
    out += c;
  }
  // The reader drops one pair of quotes from such a value; a second pair keeps the name's own.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"' && text.find_first_of(";=,") != std::string::npos)
    out = '"' + out + '"';
  return out;
}

// The launcher lists an instance under the name in its settings; a folder renamed by hand or an instance
// renamed in the launcher keeps its folder, so the folder name is only the fallback.
std::string instanceLabel(const std::string& instanceDir, const std::string& folder) {
  const std::string name = trim(readCfgSetting(joinPath({instanceDir, "instance.cfg"}), "name").value_or(""));
  return name.empty() ? folder : name;
}

}  // namespace

std::vector<std::string> prismDirs(const std::string& appDir) {
  std::vector<std::string> dirs;
  if (const std::string roaming = appDataRoaming(); !roaming.empty()) dirs.push_back(joinPath({roaming, appDir}));
  if (const std::string local = getEnv("LOCALAPPDATA").value_or(""); !local.empty())
    dirs.push_back(joinPath({local, appDir}));
  return dirs;
}

std::string gameDirOf(const std::string& instanceDir) {
  // The launchers run the game in "minecraft" whenever it exists and fall back to ".minecraft" only without it,
  // so an instance holding both plays from "minecraft".
  const std::string plain = joinPath({instanceDir, "minecraft"});
  const std::string dotted = joinPath({instanceDir, ".minecraft"});
  return !exists(plain) && isDir(dotted) ? dotted : plain;
}

prismLauncher::prismLauncher(std::string id, std::string name, std::string appDir, std::string settingsFile,
                             std::string fabricBase)
    : id_(std::move(id)),
      name_(std::move(name)),
      appDir_(std::move(appDir)),
      settingsFile_(std::move(settingsFile)),
      fabricBase_(std::move(fabricBase)) {}

std::string prismLauncher::instancesDir(const std::string& dataDir) const {
  const std::string set = trim(readCfgSetting(joinPath({dataDir, settingsFile_}), "InstanceDir").value_or(""));
  if (set.empty()) return joinPath({dataDir, "instances"});
  return fsPath(set).is_absolute() ? cleanPath(set) : joinPath({dataDir, set});
}

std::vector<Target> prismLauncher::Detect(const Manifest& m) {
  std::vector<Target> out, blocked;
  for (const auto& dataDir : candidateDirs(prismDirs(appDir_))) {
    auto found = detectDataDir(dataDir, m, blocked);
    out.insert(out.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
  out.insert(out.end(), std::make_move_iterator(blocked.begin()), std::make_move_iterator(blocked.end()));
  return out;
}

std::vector<Target> prismLauncher::detectDataDir(const std::string& dataDir, const Manifest& m,
                                                 std::vector<Target>& blocked) const {
  std::vector<Target> out;
  const std::string instances = instancesDir(dataDir);
  if (!isDir(instances)) return out;
  for (const auto& folder : subfolderNames(instances)) {
    const std::string instanceDir = joinPath({instances, folder});
    const packInfo pack = inspectPack(joinPath({instanceDir, "mmc-pack.json"}));
    if (!pack.ok) continue;  // not an instance this detector understands; nothing to tell the player
    const std::string name = instanceLabel(instanceDir, folder);
    if (pack.minecraft != m.Minecraft || !pack.foreignUID.empty()) {
      const std::string loader = !pack.foreignUID.empty() ? loaderDisplay(pack.foreignUID)
                                 : pack.hasFabric         ? ""
                                                          : "Fabric 없음";
      addDetectNote(blockedProfileNote(name_, name, versionAndLoader(pack.minecraft, pack.foreignUID, loader)));
      blocked.push_back(blockedTarget(id_, name_, name, instanceDir, m, pack.minecraft, loader));
      continue;
    }
    Target t;
    t.LauncherID = id_;
    t.LauncherName = name_;
    t.Label = name;
    t.Root = instanceDir;
    t.Setup = [self = *this, instanceDir, fabric = pack.hasFabric](const Manifest& mf) {
      return self.useExisting(instanceDir, fabric, mf);
    };
    t.GameDir = [instanceDir](const Manifest&) { return gameDirOf(instanceDir); };
    out.push_back(std::move(t));
  }
  Target create;
  create.LauncherID = id_;
  create.LauncherName = name_;
  create.Label = "새로 만들기 (" + m.ProfileName + ")";
  create.CreatesNew = true;
  create.PlayerOptions = playerOptionsFile();
  create.Root = dataDir;
  create.Setup = [self = *this, dataDir](const Manifest& mf) { return self.createNew(dataDir, mf); };
  create.GameDir = [self = *this, dataDir](const Manifest& mf) {
    return joinPath({self.newInstanceDir(dataDir, mf), "minecraft"});
  };
  out.push_back(std::move(create));
  return out;
}

std::string prismLauncher::newInstanceDir(const std::string& dataDir, const Manifest& m) const {
  return joinPath({instancesDir(dataDir), safeName(m.ProfileName)});
}

Result<void> prismLauncher::checkFabric(const Manifest& m) const {
  if (!FabricLoaderExists(m.Minecraft, m.Loader.Version, fabricBase_))
    return Error(format(kNoFabricForVersion, m.Minecraft));
  return {};
}

Result<std::string> prismLauncher::useExisting(const std::string& instanceDir, bool hasFabric,
                                               const Manifest& m) const {
  if (!hasFabric) {
    if (auto known = checkFabric(m); !known) return known.error();
    if (auto added = addFabricToPack(joinPath({instanceDir, "mmc-pack.json"}), m.Loader.Version); !added)
      return added.error();
  }
  return withModsFolder(gameDirOf(instanceDir));
}

Result<std::string> prismLauncher::createNew(const std::string& dataDir, const Manifest& m) const {
  if (auto known = checkFabric(m); !known) return known.error();
  const std::string instanceDir = newInstanceDir(dataDir, m);
  auto game = withModsFolder(joinPath({instanceDir, "minecraft"}));
  if (!game) return game;
  if (auto written = writeFile(joinPath({instanceDir, "mmc-pack.json"}), newPackText(m.Minecraft, m.Loader.Version));
      !written)
    return written.error();
  const std::string cfg = joinPath({instanceDir, "instance.cfg"});
  if (!exists(cfg)) {
    if (auto written = writeFile(cfg, "InstanceType=OneSix\nname=" + cfgValue(m.ProfileName) + "\n"); !written)
      return written.error();
  }
  return game;
}

}  // namespace tavoro
