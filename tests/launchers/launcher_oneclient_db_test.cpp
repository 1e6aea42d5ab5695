// OneClient detection over real user_data.db files in each layout the cluster queries know, with the bundles and
// installed mods the skip rule is built from.

#include <gtest/gtest.h>

#include <filesystem>

#include "base/paths.h"
#include "base/platform.h"
#include "launchers/launcher.h"
#include "launchers/launcher_oneclient.h"
#include "sample_manifest.h"
#include "scoped_env.h"
#include "sqlite_writer.h"
#include "temp_dir.h"
#include "zip_writer.h"

namespace tavoro {
namespace {

// The tests insert rows by position, so the column order counts. A clusters row is id, name,
// folder, game version, loader number, loader version, kind, settings profile, takes_bundles and
// icon; adding a column means changing those inserts.
constexpr const char* kNewest = R"(
CREATE TABLE setting_profiles (name TEXT PRIMARY KEY, launch_args TEXT);
CREATE TABLE clusters (id INTEGER PRIMARY KEY, name TEXT, folder_name TEXT, mc_version TEXT, mc_loader INTEGER,
  mc_loader_version TEXT, kind INTEGER, setting_profile_name TEXT, takes_bundles INTEGER, icon TEXT);
CREATE TABLE cluster_artifacts (cluster_id INTEGER, hash TEXT, enabled INTEGER);
CREATE TABLE provider_releases (hash TEXT, project_id TEXT);
CREATE TABLE cluster_bundle_choices (cluster_id INTEGER, bundle_name TEXT, accepted INTEGER);
CREATE TABLE cluster_bundle_overrides (cluster_id INTEGER, bundle_name TEXT, package_id TEXT, override_type TEXT);
CREATE TABLE bundles (name TEXT, disk_path TEXT, mc_version TEXT, mc_loader INTEGER, hidden INTEGER);
)";

using test::sampleManifest;

// The archive holds nothing but the index, which is enough because the tests look only at the
// project ids listed there.
std::string mrpack(const std::string& index) { return test::zipArchive({{"modrinth.index.json", index}}); }

class OneclientDB : public ::testing::Test {
 protected:
  void SetUp() override {
    detectNotes.clear();
    // The variables already point at this folder, since members are built before SetUp runs, but
    // the folder itself must still be made. The next check makes sure tempDir really uses it;
    // otherwise TearDown would look in the wrong place.
    ASSERT_TRUE(createDirs(tmp));
    ASSERT_EQ(tempDir(), tmp);
  }
  void TearDown() override {
    detectNotes.clear();
    std::error_code ec;
    // Runs after every test of the fixture, so a database copy or unpacked file left by any of
    // them fails that test. With the error code, a folder that can't be opened counts as empty
    // instead of throwing.
    for (const auto& e : std::filesystem::directory_iterator(fsPath(tempDir()), ec))
      ADD_FAILURE() << "left in the temporary folder: " << pathText(e.path());
  }

  // OneClient at its standard Windows folder, which is also the data folder.
  oneclientEnv env() const { return {"windows", "", dir.at("roam"), dir.at("local"), ""}; }
  // Must stay in step with the roaming folder that env passes, because detection works out this
  // path by itself.
  std::string data() const { return dir.at("roam/Polyfrost/OneClient"); }
  std::string dbPath() const { return joinPath({data(), "user_data.db"}); }
  // Replaces any earlier database, so the cases of one test can use different layouts. The
  // assertions return only from this helper.
  void database(const std::string& sql) const {
    std::filesystem::remove(fsPath(dbPath()));
    ASSERT_TRUE(createDirs(data()));
    ASSERT_EQ(test::writeDatabase(dbPath(), sql), "");
  }
  // Returns a value, so it can't use ASSERT. After a failed read it reports the error and gives an
  // empty list, which is why callers check the size before they index.
  std::vector<oneclientCluster> clusters() const {
    auto read = readOneclientClusters(data());
    EXPECT_TRUE(read) << read.error().text();
    return read ? read.value() : std::vector<oneclientCluster>{};
  }

  // Comes before tmp and the variables, which are built from it.
  test::TempDir dir;
  // A temporary folder of this test's own, so the database copies it makes can be counted.
  const std::string tmp = dir.at("tmp");
  test::ScopedEnv tmpdir{"TMPDIR", tmp}, winTmp{"TMP", tmp}, winTemp{"TEMP", tmp};
};

TEST_F(OneclientDB, ClustersOfEachLayout) {
  struct Case {
    const char* name;
    std::string sql;
    std::int64_t kind;
    std::string args;
    bool bundles;
  };
  // What a layout lacks gets a default. Without the takes_bundles column a cluster counts as
  // taking bundles, and a null launch_args reads as empty text. The oldest case stores kind 3 but
  // expects 0, because in that layout the column is not used.
  const Case cases[] = {
      {"newest", std::string(kNewest) + R"(
         INSERT INTO setting_profiles VALUES ('pvp', '-Dfabric.modsFolder=m');
         INSERT INTO clusters VALUES (7, 'Tavoro', 'tavoro', '1.21.1', 4, NULL, 2, 'pvp', 1, 'x');)",
       2, "-Dfabric.modsFolder=m", true},
      {"without takes_bundles", R"(
         CREATE TABLE setting_profiles (name TEXT, launch_args TEXT);
         CREATE TABLE clusters (id INTEGER, name TEXT, folder_name TEXT, mc_version TEXT, mc_loader INTEGER,
           mc_loader_version TEXT, kind INTEGER, setting_profile_name TEXT);
         INSERT INTO setting_profiles VALUES ('pvp', NULL);
         INSERT INTO clusters VALUES (7, 'Tavoro', 'tavoro', '1.21.1', 4, NULL, 0, 'pvp');)",
       0, "", true},
      {"oldest", R"(
         CREATE TABLE clusters (id INTEGER, name TEXT, folder_name TEXT, mc_version TEXT, mc_loader INTEGER,
           mc_loader_version TEXT, kind INTEGER);
         INSERT INTO clusters VALUES (7, 'Tavoro', 'tavoro', '1.21.1', 4, NULL, 3);)",
       0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    database(c.sql);
    const auto got = clusters();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].ID, 7);
    EXPECT_EQ(got[0].Name, "Tavoro");
    EXPECT_EQ(got[0].Folder, "tavoro");
    EXPECT_EQ(got[0].GameVersion, "1.21.1");
    EXPECT_EQ(got[0].Loader, 4);
    // The loader version is NULL in all three cases and must arrive as empty text instead of
    // dropping the row.
    EXPECT_EQ(got[0].LoaderVersion, "");
    EXPECT_EQ(got[0].Kind, c.kind);
    EXPECT_EQ(got[0].LaunchArgs, c.args);
    EXPECT_EQ(got[0].TakesBundles, c.bundles);
  }
}

TEST_F(OneclientDB, RowsWithNullsSkippedAndNamesSorted) {
  // Alpha names a settings profile that doesn't exist and beta names none, yet both are kept. Rows
  // 3 to 6 each have one NULL that can't be defaulted: name, folder, kind or takes_bundles.
  database(std::string(kNewest) + R"(
    INSERT INTO clusters VALUES (1, 'beta', 'b', '1.21.1', 4, '0.16.10', 1, NULL, 0, NULL);
    INSERT INTO clusters VALUES (2, 'Alpha', 'a', '1.21.1', 4, NULL, 1, 'gone', 1, NULL);
    INSERT INTO clusters VALUES (3, NULL, 'n', '1.21.1', 4, NULL, 0, NULL, 0, NULL);
    INSERT INTO clusters VALUES (4, 'no folder', NULL, '1.21.1', 4, NULL, 0, NULL, 0, NULL);
    INSERT INTO clusters VALUES (5, 'no kind', 'k', '1.21.1', 4, NULL, NULL, NULL, 0, NULL);
    INSERT INTO clusters VALUES (6, 'own', 'o', '1.21.1', 4, NULL, 1, NULL, NULL, NULL);)");
  const auto got = clusters();
  ASSERT_EQ(got.size(), 2u) << "rows with a NULL outside COALESCE are not clusters";
  EXPECT_EQ(got[0].Name, "Alpha");
  EXPECT_TRUE(got[0].TakesBundles);
  EXPECT_EQ(got[1].Name, "beta");
  EXPECT_EQ(got[1].LoaderVersion, "0.16.10");
  EXPECT_FALSE(got[1].TakesBundles);
}

TEST_F(OneclientDB, RowsWhoseFolderIsNotOnePlainNameSkipped) {
  // The folder name is later joined under clusters, so it must not lead anywhere else. Row 4 holds
  // one real backslash, since this is a raw string, and C:x would be relative to a drive on
  // Windows. Row 7 is two dots and a NUL byte, which would shrink to a plain .. wherever the text
  // is treated as a C string.
  database(std::string(kNewest) + R"(
    INSERT INTO clusters VALUES (1, 'kept', 'tavoro 1.21', '1.21.1', 4, NULL, 1, NULL, 0, NULL);
    INSERT INTO clusters VALUES (2, 'parent', '..', '1.21.1', 4, NULL, 1, NULL, 0, NULL);
    INSERT INTO clusters VALUES (3, 'climbs', '../../Windows', '1.21.1', 4, NULL, 1, NULL, 0, NULL);
    INSERT INTO clusters VALUES (4, 'nested', 'a\b', '1.21.1', 4, NULL, 1, NULL, 0, NULL);
    INSERT INTO clusters VALUES (5, 'drive', 'C:x', '1.21.1', 4, NULL, 1, NULL, 0, NULL);
    INSERT INTO clusters VALUES (6, 'empty', '', '1.21.1', 4, NULL, 1, NULL, 0, NULL);
    INSERT INTO clusters VALUES (7, 'nul', '..' || char(0), '1.21.1', 4, NULL, 1, NULL, 0, NULL);)");
  const auto got = clusters();
  ASSERT_EQ(got.size(), 1u) << "only a plain folder name under clusters is a cluster";
  EXPECT_EQ(got[0].Folder, "tavoro 1.21");
}

// OneClient running: its connection is open and the newest rows are only in the write-ahead log.
TEST_F(OneclientDB, RowsInTheWriteAheadLogAreRead) {
  ASSERT_TRUE(createDirs(data()));
  // Must stay open until the end of the test: closing the last connection would move the log into
  // the main file and delete it.
  test::SqliteWriter running(dbPath());
  // With automatic checkpoints off, the tables and the row are both still in the log, so a copy of
  // user_data.db alone wouldn't even have a clusters table.
  ASSERT_EQ(running.exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;" + std::string(kNewest) +
                         "INSERT INTO clusters VALUES (1, 'Tavoro', 't', '1.21.1', 4, NULL, 1, NULL, 0, '');"),
            "");
  ASSERT_TRUE(test::pathExists(dbPath() + "-wal"));
  EXPECT_EQ(clusters().size(), 1u);
}

TEST_F(OneclientDB, UnreadableDatabases) {
  struct Case {
    const char* name;
    std::string sql;  // "" writes a file that is no database
  };
  const Case cases[] = {{"no clusters table", "CREATE TABLE other (x);"}, {"not a database", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(fsPath(dbPath()));
    if (c.sql.empty())
      dir.write("roam/Polyfrost/OneClient/user_data.db", "just some text, certainly no database");
    else
      database(c.sql);
    const auto read = readOneclientClusters(data());
    ASSERT_FALSE(read);
    // Only the case with a valid database checks the wording; for plain text any failure will do.
    if (!c.sql.empty()) {
      EXPECT_TRUE(read.error().text().starts_with("OneClient 클러스터 표를 읽지 못했습니다 (")) << read.error().text();
    }
    // Cleared so that the single note expected below comes from this Detect call and not from an
    // earlier case.
    detectNotes.clear();
    const auto targets = detectOneclientIn(sampleManifest(), env());
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].Kind, TargetKind::Guide);
    EXPECT_EQ(targets[0].LauncherID, "oneclient");
    ASSERT_EQ(detectNotes.size(), 1u);
    EXPECT_TRUE(detectNotes[0].starts_with("OneClient 클러스터 목록을 읽지 못했습니다: ")) << detectNotes[0];
  }
}

TEST_F(OneclientDB, DetectsUsableAndBlockedClusters) {
  // As the expectations show, loader 4 is Fabric and 3 is Quilt, while 9 is unknown and is shown
  // by its number. Rows 1 and 5 fit the manifest, row 4 has the wrong game version, and the other
  // two the wrong loader.
  database(std::string(kNewest) + R"(
    INSERT INTO clusters VALUES (1, 'Tavoro', 'tavoro', '1.21.1', 4, '0.16.10', 0, NULL, 0, NULL);
    INSERT INTO clusters VALUES (2, 'Quilt one', 'q', '1.21.1', 3, NULL, 1, NULL, 0, NULL);
    INSERT INTO clusters VALUES (3, 'Odd', 'odd', '1.21.1', 9, NULL, 1, NULL, 0, NULL);
    INSERT INTO clusters VALUES (4, 'Old', 'old', '1.20.1', 4, NULL, 1, NULL, 0, NULL);
    INSERT INTO clusters VALUES (5, '', 'unnamed', '1.21.1', 4, NULL, 1, NULL, 0, NULL);)");
  // This also creates the tavoro cluster folder, which Setup needs further down. The spaces and
  // the line break must be trimmed to give the group name pvp.
  dir.write("roam/Polyfrost/OneClient/clusters/tavoro/.shared_group", " pvp \n");
  const auto targets = detectOneclientIn(sampleManifest(), env());
  ASSERT_EQ(targets.size(), 5u);

  // Sorting uses the stored name, which is empty, so this cluster comes before Tavoro even though
  // its label, taken from the folder, is unnamed.
  EXPECT_EQ(targets[0].Label, "unnamed");
  EXPECT_EQ(targets[0].Note, "Fabric");
  EXPECT_EQ(targets[0].ModsDir, joinPath({data(), "clusters", "unnamed", "mods"}));
  const Target& t = targets[1];
  EXPECT_EQ(t.LauncherID, "oneclient");
  EXPECT_EQ(t.LauncherName, "OneClient");
  EXPECT_EQ(t.Label, "Tavoro");
  EXPECT_EQ(t.Root, joinPath({data(), "clusters", "tavoro"}));
  EXPECT_EQ(t.Note, "Fabric 0.16.10");
  EXPECT_EQ(t.Kind, TargetKind::Usable);
  EXPECT_TRUE(t.SkipFiles);

  struct Blocked {
    const char* label;
    std::string version, loader;
  };
  const Blocked blocked[] = {{"Odd", "", "로더 9"}, {"Old", "1.20.1", ""}, {"Quilt one", "", "Quilt"}};
  for (std::size_t i = 0; i < std::size(blocked); ++i) {
    SCOPED_TRACE(blocked[i].label);
    // The two usable targets take places 0 and 1, so the blocked ones start at 2.
    const Target& b = targets[2 + i];
    EXPECT_EQ(b.Label, blocked[i].label);
    EXPECT_EQ(b.Kind, TargetKind::Blocked);
    EXPECT_EQ(b.BlockedVersion, blocked[i].version);
    EXPECT_EQ(b.BlockedLoader, blocked[i].loader);
  }
  const std::vector<std::string> notes = {
      "OneClient의 [Odd]는 마크 1.21.1 / 로더 9라 설치 불가로 표시합니다 (그대로 보존)",
      "OneClient의 [Old]는 마크 1.20.1 / Fabric이라 설치 불가로 표시합니다 (그대로 보존)",
      "OneClient의 [Quilt one]은 마크 1.21.1 / Quilt라 설치 불가로 표시합니다 (그대로 보존)"};
  EXPECT_EQ(detectNotes, notes);

  // The set-up makes the shared group folder and the cluster's mods folder, but only for a cluster that exists.
  auto missing = targets[0].Setup(sampleManifest());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().text(),
            "OneClient 의 클러스터 폴더를 찾지 못했습니다.\nOneClient 에서 이 클러스터로 게임을 한 번 실행한 뒤 "
            "다시 시도해 주세요.\n(" +
                targets[0].Root + ")");
  // The refused set-up must leave no folder behind, or a second try would find one that OneClient
  // never made.
  EXPECT_FALSE(test::pathExists(targets[0].Root));
  auto game = t.Setup(sampleManifest());
  ASSERT_TRUE(game) << game.error().text();
  // The game folder is the shared group's, not the cluster's Root, while mods stay in the cluster.
  // Code that uses this target therefore can't derive ModsDir from the returned path.
  EXPECT_EQ(game.value(), joinPath({data(), "shared", "pvp"}));
  EXPECT_TRUE(isDir(game.value()));
  EXPECT_TRUE(isDir(t.ModsDir));
  EXPECT_EQ(t.ModsDir, joinPath({t.Root, "mods"}));
}

TEST_F(OneclientDB, GuideWhenNothingIsUsableAndNothingWithoutADatabase) {
  // Three stages in order: no folder, a folder without a database, and then a database whose only
  // cluster is blocked. Just the last one gives targets, since user_data.db is what shows that
  // OneClient is there.
  EXPECT_TRUE(detectOneclientIn(sampleManifest(), env()).empty());
  ASSERT_TRUE(createDirs(data()));
  EXPECT_TRUE(detectOneclientIn(sampleManifest(), env()).empty()) << "no user_data.db, no OneClient";
  database(std::string(kNewest) + "INSERT INTO clusters VALUES (1, 'Forge', 'f', '1.21.1', 1, NULL, 1, NULL, 0, '');");
  const auto targets = detectOneclientIn(sampleManifest(), env());
  ASSERT_EQ(targets.size(), 2u);
  // The guide is put in front of the blocked cluster and points at the data folder.
  EXPECT_EQ(targets[0].Kind, TargetKind::Guide);
  EXPECT_EQ(targets[0].LauncherID, "oneclient");
  EXPECT_EQ(targets[0].Root, data());
  EXPECT_EQ(targets[1].BlockedLoader, "Forge");
}

// Cluster 1 takes bundles (kind 0), cluster 2 doesn't; both have sodium installed. The bundles:
//   Essentials (enabled): fabric-api on, lithium off but enabled by an override, iris on but removed by one;
//   Extras (not enabled, accepted for cluster 1 only): modmenu on;
//   Hidden (not enabled, not accepted): zoomify on, and an "Enabled" override for cluster 1 on ferrite;
//   a bundle for another version, one without an index, one whose archive is missing.
TEST_F(OneclientDB, ProjectsFromInstalledModsAndBundles) {
  // The index says Essentials while its table row says Essentials row. The index name must win,
  // because both the overrides and the expected reason use it. The file with an empty id must add
  // nothing.
  dir.write("roam/Polyfrost/OneClient/bundles/essentials.mrpack", mrpack(R"({"name": "Essentials", "enabled": true,
      "files": [{"id": "fabric-api", "enabled": true}, {"id": "lithium", "enabled": false},
                {"id": "iris", "enabled": true}, {"id": "sodium", "enabled": true}, {"id": "", "enabled": true}]})"));
  // This index has no name, so the row's name, Extras, is used for the choice and the reason. Its
  // path is absolute, while the other bundles are given relative to the data folder.
  const std::string extras = dir.write("elsewhere/extras.mrpack", mrpack(R"({"enabled": false,
      "files": [{"id": "modmenu", "enabled": true}]})"));
  dir.write("roam/Polyfrost/OneClient/bundles/hidden.mrpack", mrpack(R"({"name": "Hidden", "enabled": false,
      "files": [{"id": "zoomify", "enabled": true}, {"id": "ferrite", "enabled": false}]})"));
  // Two rows use this archive, one with another game version and one with another loader. The
  // bundle and its file are both enabled, so old-mod would turn up in the result if either filter
  // were missing.
  dir.write("roam/Polyfrost/OneClient/bundles/old.mrpack",
            mrpack(R"({"name": "Old", "enabled": true, "files": [{"id": "old-mod", "enabled": true}]})"));
  dir.write("roam/Polyfrost/OneClient/bundles/noindex.mrpack", test::zipArchive({{"mods/a.jar", "x"}}));
  // Both clusters store 0 in takes_bundles; kind 0 alone makes the first one take bundles. Among
  // the installed mods, h-off is disabled and h-null has no project, so only sodium counts.
  // Override types match in any case and the modrinth: prefix is dropped. An unknown type such as
  // pinned changes nothing, and neither does an override for a bundle called Other, so fabric-api
  // stays.
  database(std::string(kNewest) + R"(
    INSERT INTO clusters VALUES (1, 'Bundled', 'b', '1.21.1', 4, NULL, 0, NULL, 0, NULL);
    INSERT INTO clusters VALUES (2, 'Plain', 'p', '1.21.1', 4, NULL, 1, NULL, 0, NULL);
    INSERT INTO provider_releases VALUES ('h-sodium', 'sodium'), ('h-off', 'disabled-mod'), ('h-null', NULL);
    INSERT INTO cluster_artifacts VALUES (1, 'h-sodium', 1), (1, 'h-off', 0), (1, 'h-null', 1), (2, 'h-sodium', 1);
    INSERT INTO bundles VALUES ('Essentials row', 'bundles\essentials.mrpack', '1.21.1', 4, 0),
      ('Extras', ')" +
           extras + R"(', '1.21.1', 4, 0),
      (NULL, 'bundles/hidden.mrpack', '1.21.1', 4, 0),
      ('Old', 'bundles/old.mrpack', '1.20.1', 4, 0),
      ('Quilt', 'bundles/old.mrpack', '1.21.1', 3, 0),
      ('Gone', 'bundles/hidden.mrpack', '1.21.1', 4, 1),
      ('No index', 'bundles/noindex.mrpack', '1.21.1', 4, 0),
      ('Missing', 'bundles/missing.mrpack', '1.21.1', 4, 0);
    INSERT INTO cluster_bundle_choices VALUES (1, 'Extras', 1), (1, 'Hidden', 0), (2, 'Extras', 1);
    INSERT INTO cluster_bundle_overrides VALUES (1, 'Essentials', 'modrinth:lithium', 'ENABLED'),
      (1, 'Essentials', 'iris', 'Removed'), (1, 'Essentials', 'sodium', 'disabled'),
      (1, 'Hidden', 'ferrite', 'Enabled'), (1, 'Other', 'fabric-api', 'removed'),
      (1, 'Essentials', 'fabric-api', 'pinned'), (2, 'Essentials', 'iris', 'enabled');)");
  const auto got = clusters();
  ASSERT_EQ(got.size(), 2u);
  // sodium keeps the installed reason although Essentials lists it and an override disables it
  // there. ferrite is present although Hidden is neither enabled nor accepted, because its own
  // override is enough; zoomify has none and stays out.
  const std::map<std::string, std::string> bundled = {
      {"sodium", "OneClient 에 이미 설치된 모드"},     {"fabric-api", "OneClient 기본 꾸러미 Essentials"},
      {"lithium", "OneClient 기본 꾸러미 Essentials"}, {"modmenu", "OneClient 기본 꾸러미 Extras"},
      {"ferrite", "OneClient 기본 꾸러미 Hidden"},
  };
  EXPECT_EQ(got[0].Name, "Bundled");
  EXPECT_EQ(got[0].Projects, bundled);
  // Cluster 2 has accepted Extras and has an override for iris, but neither counts for a cluster
  // that takes no bundles.
  const std::map<std::string, std::string> plain = {{"sodium", "OneClient 에 이미 설치된 모드"}};
  EXPECT_EQ(got[1].Name, "Plain");
  EXPECT_EQ(got[1].Projects, plain) << "a cluster that doesn't take bundles has only its installed mods";
}

TEST_F(OneclientDB, BundleTablesMissingLeaveInstalledMods) {
  // This layout has no kind column, no settings profiles and no bundle tables. The cluster still
  // counts as taking bundles, so the lookup goes on to tables that don't exist, and that must not
  // cost it the installed mods already found.
  database(R"(
    CREATE TABLE clusters (id INTEGER, name TEXT, folder_name TEXT, mc_version TEXT, mc_loader INTEGER,
      mc_loader_version TEXT);
    CREATE TABLE cluster_artifacts (cluster_id INTEGER, hash TEXT, enabled INTEGER);
    CREATE TABLE provider_releases (hash TEXT, project_id TEXT);
    INSERT INTO clusters VALUES (1, 'Old layout', 'o', '1.21.1', 4, NULL);
    INSERT INTO provider_releases VALUES ('h', 'sodium');
    INSERT INTO cluster_artifacts VALUES (1, 'h', 1);)");
  const auto got = clusters();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].TakesBundles);
  const std::map<std::string, std::string> expected = {{"sodium", "OneClient 에 이미 설치된 모드"}};
  EXPECT_EQ(got[0].Projects, expected);
}

}  // namespace
}  // namespace tavoro
