// The mods OneClient already puts into a cluster: those the player installed, and those its bundles bring.

#include <algorithm>
#include <set>
#include <variant>

#include "base/paths.h"
#include "base/strutil.h"
#include "launchers/launcher_oneclient.h"
#include "launchers/sqlite.h"

namespace tavoro {
namespace {

constexpr const char* kInstalledText = "OneClient 에 이미 설치된 모드";
constexpr const char* kBundleText = "OneClient 기본 꾸러미 ";

// Runs `sql` with the values bound in order and hands every row to `each`; false when the query fails.
template <class Each>
bool forEachRow(const SqliteDatabase& db, const char* sql,
                std::initializer_list<std::variant<std::int64_t, std::string>> binds, Each&& each) {
  auto stmt = db.prepare(sql);
  if (!stmt) return false;
  int index = 1;
  for (const auto& value : binds) {
    const auto bound = std::visit([&](const auto& v) { return stmt.value().bind(index, v); }, value);
    if (!bound) return false;
    ++index;
  }
  Result<bool> more = stmt.value().step();
  for (; more && more.value(); more = stmt.value().step()) each(stmt.value());
  return static_cast<bool>(more);
}

struct bundleChoices {
  std::set<std::string> accepted;
  // (bundle name, package id) → type in lower case; a pair, so a "|" in a name can't shift the parts.
  std::map<std::pair<std::string, std::string>, std::string> overrides;
};

bundleChoices readChoices(const SqliteDatabase& db, std::int64_t cluster) {
  bundleChoices out;
  forEachRow(db, "SELECT bundle_name FROM cluster_bundle_choices WHERE cluster_id = ? AND accepted != 0", {cluster},
             [&](const SqliteStatement& row) {
               if (auto name = row.text(0)) out.accepted.insert(*name);
             });
  forEachRow(db, "SELECT bundle_name, package_id, override_type FROM cluster_bundle_overrides WHERE cluster_id = ?",
             {cluster}, [&](const SqliteStatement& row) {
               auto bundle = row.text(0), package = row.text(1), type = row.text(2);
               if (bundle && package && type) out.overrides[{*bundle, *package}] = asciiLower(*type);
             });
  return out;
}

// Bundle paths are stored as OneClient wrote them, with either separator, absolute or under the data folder.
std::string bundleArchivePath(const std::string& dataDir, std::string stored) {
  std::replace(stored.begin(), stored.end(), '\\', '/');
  std::replace(stored.begin(), stored.end(), '/', pathSeparator());
  return fsPath(stored).is_absolute() ? stored : joinPath({dataDir, stored});
}

// Whether the bundle's mod `id` goes into the cluster: its own default, then the player's overrides. Package ids
// may carry more than the project id, so an override names the mod when its package id contains it.
bool wanted(const mrpackFile& f, bool taken, const std::string& bundle, const bundleChoices& choices) {
  bool want = taken && f.Enabled;
  for (const auto& [key, type] : choices.overrides) {
    if (key.first != bundle || key.second.find(f.ID) == std::string::npos) continue;
    if (type == "enabled")
      want = true;
    else if (type == "removed" || type == "disabled")
      want = false;
  }
  return want;
}

void addBundles(const SqliteDatabase& db, const std::string& dataDir, const oneclientCluster& c,
                std::map<std::string, std::string>& projects) {
  const bundleChoices choices = readChoices(db, c.ID);
  std::vector<std::pair<std::string, std::string>> rows;  // (name, disk path)
  const bool listed = forEachRow(
      db, "SELECT COALESCE(name, ''), disk_path FROM bundles WHERE mc_version = ? AND mc_loader = ? AND hidden = 0",
      {c.GameVersion, c.Loader}, [&](const SqliteStatement& row) {
        auto name = row.text(0), path = row.text(1);
        if (name && path) rows.emplace_back(*name, *path);
      });
  if (!listed) return;
  for (const auto& [rowName, stored] : rows) {
    const auto index = readMrpackIndex(bundleArchivePath(dataDir, stored));
    if (!index) continue;
    const std::string bundle = index.value().Name.empty() ? rowName : index.value().Name;
    const bool taken = index.value().Enabled || choices.accepted.contains(bundle);
    for (const mrpackFile& f : index.value().Files)
      if (!f.ID.empty() && wanted(f, taken, bundle, choices)) projects[f.ID] = kBundleText + bundle;
  }
}

}  // namespace

std::map<std::string, std::string> oneclientProjects(const SqliteDatabase& db, const std::string& dataDir,
                                                     const oneclientCluster& c) {
  std::map<std::string, std::string> projects;
  forEachRow(db,
             "SELECT pr.project_id FROM cluster_artifacts ca JOIN provider_releases pr ON pr.hash = ca.hash\n\t\tWHERE "
             "ca.cluster_id = ? AND ca.enabled != 0",
             {c.ID}, [&](const SqliteStatement& row) {
               if (auto id = row.text(0); id && !id->empty()) projects[*id] = kInstalledText;
             });
  if (c.TakesBundles) addBundles(db, dataDir, c, projects);
  return projects;
}

}  // namespace tavoro
