// Reading OneClient's clusters from a private copy of user_data.db.

#include <algorithm>

#include "base/paths.h"
#include "base/strutil.h"
#include "launchers/db_copy.h"
#include "launchers/launcher_oneclient.h"
#include "launchers/sqlite.h"

namespace tavoro {
namespace {

// Newest database layout first: older OneClient versions lack takes_bundles, and before that setting_profiles.
// Every query yields the same nine columns in the order of oneclientCluster's fields.
constexpr const char* kClusterQueries[] = {
    "SELECT c.id, c.name, c.folder_name, c.mc_version, c.mc_loader, COALESCE(c.mc_loader_version, ''), c.kind, "
    "COALESCE(p.launch_args, ''),\n\t\t        c.kind = 0 OR c.takes_bundles != 0\n\t\t   FROM clusters c LEFT "
    "JOIN setting_profiles p ON p.name = c.setting_profile_name",
    "SELECT c.id, c.name, c.folder_name, c.mc_version, c.mc_loader, COALESCE(c.mc_loader_version, ''), c.kind, "
    "COALESCE(p.launch_args, ''),\n\t\t        c.kind = 0\n\t\t   FROM clusters c LEFT JOIN setting_profiles p ON "
    "p.name = c.setting_profile_name",
    "SELECT id, name, folder_name, mc_version, mc_loader, COALESCE(mc_loader_version, ''), 0, '', 1 FROM clusters",
};

// A row with a NULL where a value is needed, or with a folder outside `clusters`, is not a cluster the detector
// could use.
std::optional<oneclientCluster> clusterOf(const SqliteStatement& row) {
  auto id = row.integer(0), loader = row.integer(4), kind = row.integer(6);
  auto name = row.text(1), folder = row.text(2), version = row.text(3), loaderVersion = row.text(5), args = row.text(7);
  auto bundles = row.flag(8);
  if (!id || !name || !folder || !version || !loader || !loaderVersion || !kind || !args || !bundles) return {};
  if (!oneclientFolderName(*folder)) return {};
  return oneclientCluster{*id, *name, *folder, *version, *loader, *loaderVersion, *kind, *args, *bundles, {}};
}

Result<std::vector<oneclientCluster>> queryClusters(const SqliteDatabase& db) {
  std::optional<Error> last;
  for (const char* sql : kClusterQueries) {
    auto stmt = db.prepare(sql);
    if (!stmt) {
      last = stmt.error();
      continue;
    }
    std::vector<oneclientCluster> out;
    Result<bool> more = stmt.value().step();
    for (; more && more.value(); more = stmt.value().step())
      if (auto c = clusterOf(stmt.value())) out.push_back(std::move(*c));
    if (more) return out;
    last = more.error();
  }
  return withCause("OneClient 클러스터 표를 읽지 못했습니다", *last);
}

}  // namespace

bool oneclientFolderName(const std::string& folder) {
  if (folder.empty() || folder == "." || folder == "..") return false;
  return std::none_of(folder.begin(), folder.end(), [](char c) {
    return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

Result<std::vector<oneclientCluster>> readOneclientClusters(const std::string& dataDir) {
  auto temp = TempFolder::create("tavoro-oneclient-");
  if (!temp) return temp.error();
  // OneClient may be writing its database right now: only the copy, with the write-ahead log beside it, is opened.
  for (const char* name : {"user_data.db", "user_data.db-wal"}) {
    const std::string source = joinPath({dataDir, name});
    if (!exists(source)) continue;
    auto copied = copyPlainFile(source, joinPath({temp.value().path(), name}));
    if (!copied && std::string_view(name) == "user_data.db") return copied.error();
  }
  // The database is declared after the folder, so it is closed before the folder is removed.
  auto db = SqliteDatabase::openReadOnly(joinPath({temp.value().path(), "user_data.db"}));
  if (!db) return db.error();
  auto clusters = queryClusters(db.value());
  if (!clusters) return clusters.error();
  for (oneclientCluster& c : clusters.value()) c.Projects = oneclientProjects(db.value(), dataDir, c);
  std::stable_sort(
      clusters.value().begin(), clusters.value().end(),
      [](const oneclientCluster& a, const oneclientCluster& b) { return asciiLower(a.Name) < asciiLower(b.Name); });
  return clusters;
}

}  // namespace tavoro
