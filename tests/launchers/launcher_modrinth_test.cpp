/*
 * Runs Modrinth app detection against real SQLite files built from SQL text. Rows pass through
 * newerRows or olderRows into app.db, readModrinthProfiles turns them into profiles plus a data
 * folder, and Detect turns those into targets, a guide and lines in the global detectNotes. The
 * fixture points the configuration and temporary folder variables into its own TempDir, so a test
 * can also check that reading leaves no temporary files behind. The notes are cleared around each
 * test because they outlive it.
 */
#include "launchers/launcher_modrinth.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/paths.h"
#include "launchers/launcher.h"
#include "sample_manifest.h"
#include "scoped_env.h"
#include "sqlite_writer.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using test::sampleManifest;

// The newer layout: the instance points at the content set that holds its versions and loader.
constexpr const char* kNewerSchema = R"(
  CREATE TABLE instances (id INTEGER PRIMARY KEY, name TEXT, path TEXT, install_stage TEXT,
                          applied_content_set_id INTEGER, created INTEGER);
  CREATE TABLE instance_content_sets (id INTEGER PRIMARY KEY, game_version TEXT, loader TEXT,
                                      loader_version TEXT);)";
// Version and loader sit in the profile row itself here, so no second table has to be joined.
constexpr const char* kOlderSchema = R"(
  CREATE TABLE profiles (path TEXT PRIMARY KEY, name TEXT, game_version TEXT, mod_loader TEXT,
                         mod_loader_version TEXT, install_stage TEXT, icon_path TEXT);)";

// One profile row in either layout; a null field is written as SQL NULL.
struct Row {
  // Null and empty text are different cases: a row with a null name is skipped, while one with an
  // empty name is kept.
  std::optional<std::string> name, path, version, loader, loaderVersion, stage;
};

// The text fabric becomes 'fabric' in quotes, while a null becomes the bare word NULL, which SQL
// stores as a real null and not as four letters.
std::string sqlValue(const std::optional<std::string>& v) { return v ? "'" + *v + "'" : "NULL"; }

std::string newerRows(const std::vector<Row>& rows) {
  std::string sql;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const std::string id = std::to_string(i + 1);
    // The content set id is the instance id with a 0 appended, so instance 1 points at set 10.
    // Because the two differ, a query that joined on the instance id instead of
    // applied_content_set_id would find nothing.
    sql += "INSERT INTO instance_content_sets VALUES (" + id + "0, " + sqlValue(r.version) + ", " +
           sqlValue(r.loader) + ", " + sqlValue(r.loaderVersion) + ");\n";
    sql += "INSERT INTO instances VALUES (" + id + ", " + sqlValue(r.name) + ", " + sqlValue(r.path) + ", " +
           sqlValue(r.stage) + ", " + id + "0, 0);\n";
  }
  return sql;
}

// The values follow the column order of kOlderSchema, where path comes before name; the last NULL
// fills icon_path.
std::string olderRows(const std::vector<Row>& rows) {
  std::string sql;
  for (const Row& r : rows)
    sql += "INSERT INTO profiles VALUES (" + sqlValue(r.path) + ", " + sqlValue(r.name) + ", " +
           sqlValue(r.version) + ", " + sqlValue(r.loader) + ", " + sqlValue(r.loaderVersion) + ", " +
           sqlValue(r.stage) + ", NULL);\n";
  return sql;
}

// Flattens each profile to name|path|loader version so a whole list compares in one go. A null
// loader version shows as nothing after the last bar, as in Beta|beta|.
std::vector<std::string> names(const std::vector<modrinthProfile>& ps) {
  std::vector<std::string> out;
  for (const auto& p : ps) out.push_back(p.Name + "|" + p.Path + "|" + p.LoaderVersion);
  return out;
}

class ModrinthAppTest : public ::testing::Test {
 protected:
  void SetUp() override { detectNotes.clear(); }
  void TearDown() override { detectNotes.clear(); }

  // Writes the app's database from SQL; "" on success.
  std::string appDb(const std::string& sql) { return test::writeDatabase(joinPath({config, "app.db"}), sql); }

  // What the code under test left in its temporary folder.
  std::vector<std::string> leftovers() const {
    // A clean run gives exactly .keep, the file the fixture itself puts there; anything else is a
    // copy that was not removed.
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(fsPath(dir.at("tmp"))))
      out.push_back(pathText(e.path().filename()));
    return out;
  }

  // Declared first because the members below are initialised from it, in order, and are destroyed
  // before it.
  test::TempDir dir;
  // A Korean folder name, as under a Korean user's profile.
  std::string config = dir.write("설정 폴더/.keep", "").substr(0, dir.at("설정 폴더").size());
  // Writing the file also creates the folder, which must exist before the variables below send
  // temporary files there.
  std::string tmpFolder = dir.write("tmp/.keep", "");
  test::ScopedEnv theseus{"THESEUS_CONFIG_DIR", config};
  test::ScopedEnv appData{"APPDATA", dir.at("roaming")};
  // POSIX systems look up the temporary folder in TMPDIR, Windows in TMP and TEMP, so all three
  // are set.
  test::ScopedEnv tmpdir{"TMPDIR", dir.at("tmp")};
  test::ScopedEnv tmp{"TMP", dir.at("tmp")};
  test::ScopedEnv temp{"TEMP", dir.at("tmp")};
};

// The search order is the variable, then ModrinthApp, then com.modrinth.theseus under the roaming
// folder. A folder counts only if it holds app.db, so a variable that points at a folder without
// one falls through to the next candidate.
TEST_F(ModrinthAppTest, ConfigurationFolderIsTheFirstThatHoldsTheDatabase) {
  const std::string roaming = dir.at("roaming");
  struct Case {
    const char* name;
    std::optional<std::string> env;
    std::vector<std::string> withDb;
    std::string want;
  } cases[] = {
      {"variable first", config, {config, joinPath({roaming, "ModrinthApp"})}, config},
      {"variable without app.db", config, {joinPath({roaming, "com.modrinth.theseus"})},
       joinPath({roaming, "com.modrinth.theseus"})},
      {"empty variable", "", {joinPath({roaming, "ModrinthApp"}), joinPath({roaming, "com.modrinth.theseus"})},
       joinPath({roaming, "ModrinthApp"})},
      {"none", std::nullopt, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Hides the fixture's value for this pass only; the scope ends with the loop body.
    test::ScopedEnv env{"THESEUS_CONFIG_DIR", c.env};
    // An empty app.db will do, since modrinthRoot looks for the file and doesn't read it.
    for (const auto& d : c.withDb) ASSERT_TRUE(createDirs(d) && writeFile(joinPath({d, "app.db"}), "")) << d;
    EXPECT_EQ(modrinthRoot(), c.want);
    // Only the databases go, the folders stay. By the last case all three folders exist without
    // app.db, and the result must still be empty.
    for (const auto& d : c.withDb) std::filesystem::remove(fsPath(joinPath({d, "app.db"})));
  }
}

TEST_F(ModrinthAppTest, ReadsEitherLayoutSkippingRowsWithNullsAndSortsByName) {
  // Five rows go in and three come out: a null name or a null stage drops the row, but a null
  // loader version is read as empty text. The expected order puts alpha before Beta, which a plain
  // byte comparison would reverse, so sorting ignores case.
  const std::vector<Row> rows = {
      {"Beta", "beta", "1.21.1", "fabric", std::nullopt, "installed"},
      {"alpha", "alpha", "1.21.1", "fabric", "0.16.10", ""},
      {std::nullopt, "no-name", "1.21.1", "fabric", "", "installed"},
      {"No stage", "no-stage", "1.21.1", "fabric", "", std::nullopt},
      {"", "empty-name", "1.20.1", "forge", "47.2.0", "installed"},
  };
  struct Case {
    const char* name;
    std::string sql;
  } cases[] = {
      {"newer layout", std::string(kNewerSchema) + newerRows(rows)},
      // The older layout's database may still hold an empty instances table of nothing but unrelated columns.
      {"older layout", std::string(kOlderSchema) + olderRows(rows)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a file, so tables of the previous layout can't answer the query.
    std::filesystem::remove(fsPath(joinPath({config, "app.db"})));
    ASSERT_EQ(appDb(c.sql), "");
    const auto read = readModrinthProfiles(config);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(names(read.value().profiles),
              (std::vector<std::string>{"|empty-name|47.2.0", "alpha|alpha|0.16.10", "Beta|beta|"}));
    EXPECT_EQ(read.value().dataDir, config);
    const auto& alpha = read.value().profiles[1];
    EXPECT_EQ(alpha.GameVersion, "1.21.1");
    EXPECT_EQ(alpha.Loader, "fabric");
    EXPECT_EQ(read.value().profiles[2].Stage, "installed");
    EXPECT_EQ(leftovers(), std::vector<std::string>{".keep"});
  }
}

TEST_F(ModrinthAppTest, SettingsMayMoveTheDataFolder) {
  // write returns the path of the file, and cutting it to the length of the folder's path drops
  // the trailing /.keep. The fixture gets config the same way.
  const std::string custom = dir.write("custom data/.keep", "").substr(0, dir.at("custom data").size());
  struct Case {
    const char* name;
    std::string settings;
    std::string want;
  } cases[] = {
      {"no settings table", "", config},
      {"null", "CREATE TABLE settings (custom_dir TEXT); INSERT INTO settings VALUES (NULL);", config},
      {"blank", "CREATE TABLE settings (custom_dir TEXT); INSERT INTO settings VALUES ('   ');", config},
      {"missing folder",
       "CREATE TABLE settings (custom_dir TEXT); INSERT INTO settings VALUES ('" + dir.at("gone") + "');", config},
      {"existing folder",
       "CREATE TABLE settings (custom_dir TEXT); INSERT INTO settings VALUES ('" + custom + "');", custom},
  };
  // Only a custom_dir that exists on disk moves the data folder. A missing table, a null, blanks
  // or a folder that is gone all fall back to the configuration folder without an error.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(fsPath(joinPath({config, "app.db"})));
    // No profile rows are added, so this also shows that an empty table is a successful read.
    ASSERT_EQ(appDb(std::string(kOlderSchema) + c.settings), "");
    const auto read = readModrinthProfiles(config);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(read.value().dataDir, c.want);
  }
}

TEST_F(ModrinthAppTest, RowsStillInTheWriteAheadLogAreReadAndTheAppsFilesAreLeftAlone) {
  // The app is running: its connection is open, and the newest profile lives only in app.db-wal.
  test::SqliteWriter app(joinPath({config, "app.db"}));
  // The order matters. Automatic checkpoints are off, the first row is moved into app.db by the
  // explicit checkpoint, and the second row is inserted after it, so it stays in the log.
  ASSERT_EQ(app.exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;" + std::string(kOlderSchema) +
                     olderRows({{"checkpointed", "a", "1.21.1", "fabric", "", ""}}) +
                     "PRAGMA wal_checkpoint(TRUNCATE);" +
                     olderRows({{"only in log", "b", "1.21.1", "fabric", "", ""}})),
            "");
  const std::vector<std::string> files = {"app.db", "app.db-wal", "app.db-shm"};
  std::vector<std::string> before;
  for (const auto& f : files) before.push_back(test::readFile(joinPath({config, f})));
  // If there were no log at this point, the rest of the test would prove nothing.
  ASSERT_NE(before[1], "<missing>");

  const auto read = readModrinthProfiles(config);
  ASSERT_TRUE(read) << read.error().text();
  EXPECT_EQ(names(read.value().profiles), (std::vector<std::string>{"checkpointed|a|", "only in log|b|"}));
  // Compares bytes, including app.db-shm, which a connection opened directly on the app's database
  // could change.
  for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(test::readFile(joinPath({config, files[i]})), before[i]);
  EXPECT_EQ(leftovers(), std::vector<std::string>{".keep"});

  // Without the log the copy would miss the newest profile.
  test::TempDir alone;
  alone.write("app.db", before[0]);
  const auto stale = readModrinthProfiles(alone.path());
  ASSERT_TRUE(stale);
  EXPECT_EQ(names(stale.value().profiles), std::vector<std::string>{"checkpointed|a|"});
}

TEST_F(ModrinthAppTest, UnreadableDatabasesBecomeANoteAndTheGuide) {
  struct Case {
    const char* name;
    std::string bytes;  // written as the file unless empty
    std::string sql;
    std::string error;
  } cases[] = {
      {"not a database", std::string(200, 'x'), "",
       "모드린스 앱 프로필 표를 읽지 못했습니다 (file is not a database)"},
      {"no profile table", "", "CREATE TABLE other (x);",
       "모드린스 앱 프로필 표를 읽지 못했습니다 (no such table: profiles)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    detectNotes.clear();
    std::filesystem::remove(fsPath(joinPath({config, "app.db"})));
    // A case fills either bytes or sql: raw bytes are written as they are, otherwise a valid
    // database without the expected tables is built.
    if (!c.bytes.empty()) ASSERT_TRUE(writeFile(joinPath({config, "app.db"}), c.bytes));
    else ASSERT_EQ(appDb(c.sql), "");
    const auto read = readModrinthProfiles(config);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().text(), c.error);

    // The same failure seen through Detect: the player still gets one guide pointing at the
    // configuration folder, and the reason goes into detectNotes.
    const auto targets = modrinthLauncher().Detect(sampleManifest());
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].Kind, TargetKind::Guide);
    EXPECT_EQ(targets[0].LauncherID, "modrinth");
    EXPECT_EQ(targets[0].Root, config);
    EXPECT_EQ(detectNotes, std::vector<std::string>{"Modrinth 앱 프로필 목록을 읽지 못했습니다: " + c.error});
    EXPECT_EQ(leftovers(), std::vector<std::string>{".keep"});
  }
}

TEST_F(ModrinthAppTest, DetectOffersInstalledFabricProfilesOfTheServersVersion) {
  // Zed shows that the loader's case is ignored, and alpha that an empty stage counts as
  // installed. Busy is still installing, so it gets a note but no target.
  ASSERT_EQ(appDb(std::string(kNewerSchema) + newerRows({
                      {"Zed", "zed", "1.21.1", "FABRIC", "0.16.10", "installed"},
                      {"alpha", "alpha", "1.21.1", "fabric", std::nullopt, ""},
                      {"Quilty", "quilty", "1.21.1", "quilt", "0.26.0", "installed"},
                      {"", "nameless", "", "fabric", "", "installed"},
                      {"Old", "old", "1.20.1", "fabric", "", "installed"},
                      {"Busy", "busy", "1.21.1", "fabric", "", "installing"},
                  })),
            "");
  const auto targets = modrinthLauncher().Detect(sampleManifest());
  // Usable profiles come first, then the blocked ones, each group in name order. The empty name
  // sorts before Old and its label comes from the folder name. blockedVersion and blockedLoader
  // name only what doesn't match; with an empty version there is nothing to name, so nameless has
  // neither and gets the general note.
  struct Want {
    std::string label, path, note;
    bool disabled;
    std::string blockedVersion, blockedLoader;
  } want[] = {
      {"alpha", "alpha", "Fabric", false, "", ""},
      {"Zed", "zed", "Fabric 0.16.10", false, "", ""},
      {"nameless", "nameless", "조건 불일치 · 설치 불가", true, "", ""},
      {"Old", "old", "마크 1.20.1 · 설치 불가", true, "1.20.1", ""},
      {"Quilty", "quilty", "Quilt · 설치 불가", true, "", "Quilt"},
  };
  // Has to stop the test on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(targets.size(), std::size(want));
  for (std::size_t i = 0; i < targets.size(); ++i) {
    SCOPED_TRACE(want[i].label);
    const Target& t = targets[i];
    EXPECT_EQ(t.LauncherID, "modrinth");
    EXPECT_EQ(t.LauncherName, "Modrinth 앱");
    EXPECT_EQ(t.Label, want[i].label);
    EXPECT_EQ(t.Root, joinPath({config, "profiles", want[i].path}));
    EXPECT_EQ(t.Note, want[i].note);
    EXPECT_EQ(t.disabled(), want[i].disabled);
    EXPECT_EQ(t.BlockedVersion, want[i].blockedVersion);
    EXPECT_EQ(t.BlockedLoader, want[i].blockedLoader);
    EXPECT_TRUE(t.ModsDir.empty() && t.OptionsFile.empty());
  }
  // Notes follow the sorted profile list, not the target list, which is why Busy stands between
  // nameless and Old.
  EXPECT_EQ(detectNotes, (std::vector<std::string>{
                             "Modrinth 앱의 [nameless]는 fabric이라 설치 불가로 표시합니다 (그대로 보존)",
                             "Modrinth 앱의 [Busy]는 아직 설치 중(installing)이라 건너뜁니다",
                             "Modrinth 앱의 [Old]는 마크 1.20.1 / fabric이라 설치 불가로 표시합니다 (그대로 보존)",
                             "Modrinth 앱의 [Quilty]는 마크 1.21.1 / quilt라 설치 불가로 표시합니다 (그대로 보존)",
                         }));

  // Set-up: the profile folder must exist (the app makes it on the first start); the mods folder is made.
  const std::string zed = joinPath({config, "profiles", "zed"});
  // Only zed gets a folder. alpha is left without one, so the second Setup below has to fail.
  ASSERT_TRUE(createDirs(zed));
  const auto ready = targets[1].Setup(sampleManifest());
  ASSERT_TRUE(ready) << ready.error().text();
  EXPECT_EQ(ready.value(), zed);
  EXPECT_TRUE(isDir(joinPath({zed, "mods"})));
  const auto missing = targets[0].Setup(sampleManifest());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().text(),
            "Modrinth 앱의 프로필 폴더를 찾지 못했습니다.\nModrinth 앱에서 이 프로필로 게임을 한 번 실행한 뒤 다시 "
            "시도해 주세요.\n(" + joinPath({config, "profiles", "alpha"}) + ")");
  // The failed set-up must not create the folder itself, or the next attempt would pass without
  // the app having prepared the profile.
  EXPECT_FALSE(exists(joinPath({config, "profiles", "alpha"})));
}

TEST_F(ModrinthAppTest, WithoutAUsableProfileTheGuideLeadsAndKeepsTheConfigurationFolder) {
  const std::string custom = dir.write("custom/.keep", "").substr(0, dir.at("custom").size());
  ASSERT_EQ(appDb(std::string(kOlderSchema) + olderRows({{"Forge pack", "forge", "1.21.1", "neoforge", "", ""}}) +
                  "CREATE TABLE settings (custom_dir TEXT); INSERT INTO settings VALUES ('" + custom + "');"),
            "");
  // The two roots differ on purpose: the guide keeps the configuration folder where app.db is,
  // while the blocked profile's path is built from the custom data folder in settings.
  const auto targets = modrinthLauncher().Detect(sampleManifest());
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].Kind, TargetKind::Guide);
  EXPECT_EQ(targets[0].LauncherID, "modrinth");
  EXPECT_EQ(targets[0].Root, config);
  EXPECT_EQ(targets[1].Root, joinPath({custom, "profiles", "forge"}));
  EXPECT_EQ(targets[1].Note, "NeoForge · 설치 불가");
}

TEST_F(ModrinthAppTest, NoConfigurationFolderMeansNoTargetsAndNoNotes) {
  // The roaming folder from the fixture is never created in this test, so with the variable unset
  // no candidate is left.
  test::ScopedEnv env{"THESEUS_CONFIG_DIR", std::nullopt};
  EXPECT_TRUE(modrinthLauncher().Detect(sampleManifest()).empty());
  EXPECT_TRUE(detectNotes.empty());
}

}  // namespace
}  // namespace tavoro
