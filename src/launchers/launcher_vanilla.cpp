/*
 * Reads the official launcher's profiles under each root and turns them into install targets, then
 * adds one entry per root that creates a new profile. Detect gathers what detectRoot returns;
 * there each profile's version id decides whether it is usable, blocked or skipped. Detection
 * changes nothing on disk itself: the work sits in the Setup closures, which run later with the
 * manifest given to them. For an existing profile that only means the mods folder, while createNew
 * also writes a version file and registers the profile. Setup and GameDir derive the folder the
 * same way, so both name the same place.
 */
#include "launchers/launcher_vanilla.h"

#include <set>

#include "base/build_settings.h"
#include "base/paths.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "launchers/folders.h"
#include "remote/fabric.h"

namespace tavoro {
namespace {

constexpr const char* kID = "vanilla";
constexpr const char* kName = "마인크래프트 공식 런처";

std::size_t digitsAt(const std::string& s, std::size_t i) {
  std::size_t n = 0;
  while (i + n < s.size() && s[i + n] >= '0' && s[i + n] <= '9') ++n;
  return n;
}

// The leading Minecraft version of ids such as 1.20.1-forge-47.2.0: two or three dot-separated numbers followed
// by "-" (the pattern ^(\d+\.\d+(?:\.\d+)?)-). Each number ends at a non-digit, so no backtracking is needed.
std::string leadingMCVersion(const std::string& id) {
  std::size_t end = 0;
  for (int numbers = 1; numbers <= 3; ++numbers) {
    const std::size_t n = digitsAt(id, end);
    if (n == 0) return "";
    end += n;
    if (end == id.size()) return "";
    if (id[end] == '-' && numbers >= 2) return id.substr(0, end);
    if (id[end] != '.' || numbers == 3) return "";
    ++end;
  }
  return "";
}

Result<std::string> withModsFolder(const std::string& gameDir) {
  // Must succeed before any folder is created; on failure its error is returned and nothing has
  // been made.
  if (auto reached = reachShare(gameDir); !reached) return reached.error();
  if (auto made = createDirs(joinPath({gameDir, "mods"})); !made) return made.error();
  return gameDir;
}

Target officialTarget(const std::string& label, const std::string& root) {
  Target t;
  t.LauncherID = kID;
  t.LauncherName = kName;
  t.Label = label;
  t.Root = root;
  return t;
}

// A profile that runs Fabric for the server's version; its set-up only makes sure the mods folder exists.
Target usableTarget(const std::string& label, const std::string& gameDir, bool shared) {
  // The root is made absolute first and both closures copy it from there, so the folder shown, the
  // one set up and the one reported are identical.
  Target t = officialTarget(label, mustAbs(gameDir));
  if (shared) t.Note = "공용 폴더";
  t.Setup = [dir = t.Root](const Manifest&) { return withModsFolder(dir); };
  t.GameDir = [dir = t.Root](const Manifest&) { return dir; };
  return t;
}

// The game folder of the profile this installer creates.
std::string newProfileGameDir(const std::string& root, const Manifest& m) {
  // Used by createNew and by the GameDir closure of the create-new entry; both must go through
  // here, or files would be installed outside the folder the new profile runs in.
  return mustAbs(joinPath({root, "tavoro", safeName(m.ProfileName)}));
}

}  // namespace

// The game version in a Fabric id, which is everything after the first "-" behind the loader
// version: "fabric-loader-0.15.7-1.20.1" gives "1.20.1", and "fabric-loader-0.15.7-1.20-pre1"
// keeps "1.20-pre1" whole. None when the prefix, that dash or the text after it is missing.
std::optional<std::string> fabricVersionFor(const std::string& id) {
  constexpr std::string_view prefix = "fabric-loader-";
  if (!startsWith(id, prefix)) return std::nullopt;
  const std::size_t dash = id.find('-', prefix.size());
  if (dash == std::string::npos || dash + 1 == id.size()) return std::nullopt;
  return id.substr(dash + 1);
}

bool otherLoaderProfile(const std::string& id) {
  const std::string l = asciiLower(id);
  for (const char* needle : {"forge", "quilt", "optifine"})  // "forge" covers NeoForge too
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

// Fabric ids are settled first and are blocked only by a different game version, with an empty
// loader name. Ids without a known loader count as plain versions, so the whole id serves as the
// version. For other loaders the version may come out empty.
vanillaBlock vanillaBlocked(const std::string& id, const Manifest& m) {
  if (auto mc = fabricVersionFor(id)) return {*mc, "", *mc != m.Minecraft};
  if (!otherLoaderProfile(id)) return {id, "Fabric 없음", true};  // plain releases and snapshots
  std::string version;
  // The game version stands last in these ids: "quilt-loader-0.20.0-1.20.1" gives "1.20.1". The
  // prefix itself contains dashes, so rfind always finds one.
  if (startsWith(id, "quilt-loader-")) version = id.substr(id.rfind('-') + 1);
  else version = leadingMCVersion(id);
  return {version, loaderDisplay(id), true};
}

std::string displayNameOf(const vanillaProfile& p, const std::string& key) { return p.Name.empty() ? key : p.Name; }

vanillaLauncher::vanillaLauncher()
    : vanillaLauncher(fabricMeta, [] { return std::chrono::system_clock::now(); }) {}

vanillaLauncher::vanillaLauncher(std::string fabricBase, Clock now)
    : fabricBase_(std::move(fabricBase)), now_(std::move(now)) {}

std::vector<std::string> vanillaLauncher::roots() const { return candidateDirs({defaultMinecraftDir()}); }

std::vector<Target> vanillaLauncher::Detect(const Manifest& m) {
  std::vector<Target> out;
  for (const auto& root : roots()) {
    auto found = detectRoot(root, m);
    out.insert(out.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
  return out;
}

std::vector<Target> vanillaLauncher::detectRoot(const std::string& root, const Manifest& m) const {
  std::vector<Target> out;
  std::set<std::string> seen;  // a key of the main file stands for the same profile in the Store file
  for (const char* file : {kVanillaProfilesFile, kStoreProfilesFile}) {
    for (const auto& [key, p] : readVanillaProfiles(joinPath({root, file})).Profiles) {
      // The key is recorded before the checks below, so a profile skipped or blocked in the main
      // file also hides its namesake in the Store file.
      if (!seen.insert(key).second) continue;
      // The launcher's own "latest" entries follow Mojang's newest version and never run Fabric.
      if (p.LastVersionID.empty() || p.Type == "latest-release" || p.Type == "latest-snapshot") continue;
      const std::string name = displayNameOf(p, key);
      const std::string& folder = p.GameDir.empty() ? root : p.GameDir;
      // Judged before the version file is looked for, so a profile with the wrong version or
      // loader is listed as blocked even if its game files are missing.
      const vanillaBlock verdict = vanillaBlocked(p.LastVersionID, m);
      if (verdict.blocked) {
        addDetectNote(blockedProfileNote("공식 런처", name, p.LastVersionID));
        out.push_back(blockedTarget(kID, kName, name, folder, m, verdict.version, verdict.loader));
        continue;
      }
      // A matching profile without its version JSON is left out of the list altogether and leaves
      // only a note.
      if (!exists(joinPath({root, "versions", p.LastVersionID, p.LastVersionID + ".json"}))) {
        addDetectNote(format("공식 런처의 %s 게임 파일이 없어 건너뜁니다", withParticle("[" + name + "]", "은")));
        continue;
      }
      out.push_back(usableTarget(name, folder, p.GameDir.empty()));
    }
  }
  Target create = officialTarget("새로 만들기 (" + m.ProfileName + ")", root);
  create.CreatesNew = true;
  create.PlayerOptions = playerOptionsFile();
  // Set on this entry alone: its set-up edits the launcher's profiles, whereas usable profiles
  // only get a mods folder.
  create.MustNotRun.assign(std::begin(kLauncherPrograms), std::end(kLauncherPrograms));
  create.Recommended = true;
  // Captures a copy of the launcher, so the target stays valid after the detector is gone.
  create.Setup = [self = *this, root](const Manifest& mf) { return self.createNew(root, mf); };
  create.GameDir = [root](const Manifest& mf) { return newProfileGameDir(root, mf); };
  out.push_back(std::move(create));
  return out;
}

// Registering the profile comes last, so a failure in an earlier step leaves no profile pointing
// at a missing version file or game folder. Folders and files already written are not removed.
Result<std::string> vanillaLauncher::createNew(const std::string& root, const Manifest& m) const {
  auto profile = FabricProfileJSON(m.Minecraft, m.Loader.Version, fabricBase_);
  if (!profile) return profile.error();
  const std::string& id = profile.value().id;
  // The folder and the JSON file must both carry the id, the layout detectRoot checks before it
  // offers a profile.
  const std::string versionDir = joinPath({root, "versions", id});
  if (auto made = createDirs(versionDir); !made) return made.error();
  if (auto written = writeFile(joinPath({versionDir, id + ".json"}), profile.value().json); !written)
    return withCause("설치 파일을 쓰지 못했습니다. 디스크 공간과 권한을 확인해 주세요.", written.error());

  const std::string gameDir = newProfileGameDir(root, m);
  auto game = withModsFolder(gameDir);
  if (!game) return game;
  if (auto saved = upsertProfile(root, m, id, gameDir); !saved) return saved.error();
  return gameDir;
}

}  // namespace tavoro
