#include "launchers/launcher_modrinth.h"

#include <algorithm>

#include "base/paths.h"
#include "base/platform.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "launchers/db_copy.h"
#include "launchers/folders.h"
#include "launchers/guide_target.h"
#include "launchers/sqlite.h"

namespace tavoro {
namespace {

constexpr const char* kID = "modrinth";
constexpr const char* kName = "Modrinth 앱";

constexpr const char* kCustomDirQuery = "SELECT custom_dir FROM settings LIMIT 1";
// The newer layout: name, folder and stage on the instance, versions and loader on its applied content set.
constexpr const char* kInstancesQuery =
    "SELECT i.name, i.path, s.game_version, s.loader, COALESCE(s.loader_version, ''), i.install_stage\n"
    "\t\t   FROM instances i JOIN instance_content_sets s ON s.id = i.applied_content_set_id";
// The older layout: one profiles table.
constexpr const char* kProfilesQuery =
    "SELECT name, path, game_version, mod_loader, COALESCE(mod_loader_version, ''), install_stage FROM profiles";

// The settings may name a folder the profiles were moved to; anything unusable leaves them in `configDir`.
std::string dataFolder(const SqliteDatabase& db, const std::string& configDir) {
  auto stmt = db.prepare(kCustomDirQuery);
  if (!stmt) return configDir;
  auto row = stmt.value().step();
  if (!row || !row.value()) return configDir;
  const auto dir = stmt.value().text(0);
  if (!dir || trim(*dir).empty() || !isDir(*dir)) return configDir;
  return *dir;
}

Result<std::vector<modrinthProfile>> readRows(SqliteStatement& stmt) {
  std::vector<modrinthProfile> out;
  for (;;) {
    auto row = stmt.step();
    if (!row) return row.error();
    if (!row.value()) return out;
    std::optional<std::string> cols[6];
    for (int i = 0; i < 6; ++i) cols[i] = stmt.text(i);
    if (!std::all_of(std::begin(cols), std::end(cols), [](const auto& c) { return c.has_value(); })) continue;
    out.push_back({*cols[0], *cols[1], *cols[2], *cols[3], *cols[4], *cols[5]});
  }
}

Result<std::vector<modrinthProfile>> queryProfiles(const SqliteDatabase& db) {
  if (auto newer = db.prepare(kInstancesQuery)) return readRows(newer.value());
  auto older = db.prepare(kProfilesQuery);
  if (!older) return Error(format("모드린스 앱 프로필 표를 읽지 못했습니다 (%v)", older.error()));
  return readRows(older.value());
}

std::string profileLabel(const modrinthProfile& p) { return p.Name.empty() ? p.Path : p.Name; }

Target usableTarget(const modrinthProfile& p, const std::string& profileDir) {
  Target t;
  t.LauncherID = kID;
  t.LauncherName = kName;
  t.Label = profileLabel(p);
  t.Root = profileDir;
  t.Note = p.LoaderVersion.empty() ? "Fabric" : "Fabric " + p.LoaderVersion;
  t.Setup = [profileDir](const Manifest&) { return modrinthLauncher::setup(profileDir); };
  t.GameDir = [profileDir](const Manifest&) { return profileDir; };
  return t;
}

}  // namespace

std::string modrinthRoot() {
  std::vector<std::string> dirs;
  if (const std::string env = getEnv("THESEUS_CONFIG_DIR").value_or(""); !env.empty()) dirs.push_back(env);
  if (const std::string roaming = appDataRoaming(); !roaming.empty()) {
    dirs.push_back(joinPath({roaming, "ModrinthApp"}));
    dirs.push_back(joinPath({roaming, "com.modrinth.theseus"}));
  }
  for (const auto& dir : dirs) {
    if (exists(joinPath({dir, "app.db"}))) return dir;
  }
  return "";
}

Result<modrinthProfiles> readModrinthProfiles(const std::string& configDir) {
  // Declared first, so the database below is closed before the folder holding its copy is removed.
  auto folder = TempFolder::create("tavoro-modrinth-");
  if (!folder) return folder.error();
  auto copy = copyDatabase(configDir, "app.db", folder.value().path());
  if (!copy) return copy.error();
  auto db = SqliteDatabase::openReadOnly(copy.value());
  if (!db) return db.error();
  modrinthProfiles out;
  out.dataDir = dataFolder(db.value(), configDir);
  auto profiles = queryProfiles(db.value());
  if (!profiles) return profiles.error();
  out.profiles = std::move(profiles).value();
  std::stable_sort(out.profiles.begin(), out.profiles.end(), [](const auto& a, const auto& b) {
    return asciiLower(a.Name) < asciiLower(b.Name);
  });
  return out;
}

std::vector<Target> modrinthLauncher::Detect(const Manifest& m) {
  const std::string configDir = modrinthRoot();
  if (configDir.empty()) return {};
  modrinthProfiles read{{}, configDir};
  if (auto got = readModrinthProfiles(configDir); got) {
    read = std::move(got).value();
  } else {
    addDetectNote(format("Modrinth 앱 프로필 목록을 읽지 못했습니다: %v", got.error()));
  }
  std::vector<Target> usable;
  std::vector<Target> blocked;
  for (const auto& p : read.profiles) {
    const std::string label = profileLabel(p);
    const std::string profileDir = joinPath({read.dataDir, "profiles", p.Path});
    const bool fabric = equalsIgnoreCaseSimple(p.Loader, "fabric");
    if (p.GameVersion != m.Minecraft || !fabric) {
      addDetectNote(blockedProfileNote("Modrinth 앱", label,
                                       versionAndLoader(p.GameVersion, p.Loader, loaderDisplay(p.Loader))));
      blocked.push_back(
          blockedTarget(kID, kName, label, profileDir, m, p.GameVersion, fabric ? "" : loaderDisplay(p.Loader)));
    } else if (p.Stage.empty() || p.Stage == "installed") {
      usable.push_back(usableTarget(p, profileDir));
    } else {
      addDetectNote(format("Modrinth 앱의 %s 아직 설치 중(%s)이라 건너뜁니다", withParticle("[" + label + "]", "은"),
                           p.Stage));
    }
  }
  if (usable.empty()) usable.push_back(guideTarget(kID, kName, configDir));
  usable.insert(usable.end(), blocked.begin(), blocked.end());
  return usable;
}

Result<std::string> modrinthLauncher::setup(const std::string& profileDir) {
  if (!isDir(profileDir))
    return Error(format("Modrinth 앱의 프로필 폴더를 찾지 못했습니다.\nModrinth 앱에서 이 프로필로 게임을 한 번 "
                        "실행한 뒤 다시 시도해 주세요.\n(%s)",
                        profileDir));
  if (auto made = createDirs(joinPath({profileDir, "mods"})); !made) return made.error();
  return profileDir;
}

}  // namespace tavoro
