/*
 * Runs the official launcher's detection and set-up against a throwaway .minecraft folder. The
 * fixture points APPDATA at a temporary directory and hands the launcher a loopback server and a
 * clock that the tests can move. A test typically writes profile files, calls detect(),
 * upsertProfile() or createNew(), and then reads the files back from disk. Detection also reports
 * through the global detectNotes, which the fixture clears before and after a test. The writer
 * tests check that the player's own profiles and settings survive, and that a profile file which
 * can't be understood is moved aside or left in place.
 */
#include "launchers/launcher_vanilla.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "base/paths.h"
#include "base/set_aside.h"
#include "base/temp_names.h"
#include "loopback_server.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using std::chrono::system_clock;
using namespace std::chrono_literals;

// Made of the prefix, the loader version 0.16.10 and the game version 1.21.4. It has to match
// manifest() below and the service paths ending in "/1.21.4/0.16.10/profile/json", so change them
// together.
constexpr const char* kFabricID = "fabric-loader-0.16.10-1.21.4";

Manifest manifest() {
  Manifest m;
  m.Minecraft = "1.21.4";
  m.Loader.Type = "fabric";
  m.Loader.Version = "0.16.10";
  // Used in three places: as the profile's name, as the folder name under "tavoro", and behind
  // "tavoro-" as the key in the profile file.
  m.ProfileName = "Tavoro 1.21.4";
  return m;
}

// A JSON string literal for text that may hold backslashes (Windows paths).
std::string jsonText(const std::string& s) { return nlohmann::json(s).dump(); }

// The one id that passes is Fabric for the manifest's 1.21.4. Fabric for another version is
// blocked with an empty loader, since the version alone is the reason. Without a known loader the
// whole id is taken as the version. Forge ids carry the game version in front and quilt-loader ids
// at the end, so "forge-1.20.1" yields none.
TEST(VanillaBlocked, TellsVersionAndLoaderFromTheVersionID) {
  struct Case {
    const char* id;
    bool blocked;
    const char* version;
    const char* loader;
  } cases[] = {
      {"fabric-loader-0.16.10-1.21.4", false, "1.21.4", ""},
      {"fabric-loader-0.16.10-1.21.1", true, "1.21.1", ""},
      {"1.21.4", true, "1.21.4", "Fabric 없음"},
      {"24w14a", true, "24w14a", "Fabric 없음"},
      {"1.20.1-forge-47.2.0", true, "1.20.1", "Forge"},
      {"neoforge-21.1.1", true, "", "NeoForge"},
      {"quilt-loader-0.26.0-1.21.1", true, "1.21.1", "Quilt"},
      {"1.20.1-OptiFine_HD_U_I6", true, "1.20.1", "OptiFine"},
      {"1.20-forge-46.0.1", true, "1.20", "Forge"},  // two numbers are a version too
      {"1.20.1.2-forge", true, "", "Forge"},         // four are not
      {"1-forge", true, "", "Forge"},
      {"forge-1.20.1", true, "", "Forge"},
      // Fabric ids without a Minecraft version are no Fabric profile at all.
      {"fabric-loader-0.16.10", true, "fabric-loader-0.16.10", "Fabric 없음"},
      {"fabric-loader-0.16.10-", true, "fabric-loader-0.16.10-", "Fabric 없음"},
      {"Fabric-Loader-0.16.10-1.21.4", true, "Fabric-Loader-0.16.10-1.21.4", "Fabric 없음"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const vanillaBlock b = vanillaBlocked(c.id, manifest());
    EXPECT_EQ(b.blocked, c.blocked);
    EXPECT_EQ(b.version, c.version);
    EXPECT_EQ(b.loader, c.loader);
  }
  // Behind the prefix stands "0.16.10-1.21.4-pre1". Splitting at the last dash would leave "pre1"
  // and lose the game version.
  EXPECT_EQ(fabricVersionFor("fabric-loader-0.16.10-1.21.4-pre1"), "1.21.4-pre1");  // the first "-" splits
  // The loader part may be empty: "-1.21" is left after the prefix, and its first dash is followed
  // by 1.21.
  EXPECT_EQ(fabricVersionFor("fabric-loader--1.21"), "1.21");
  EXPECT_EQ(fabricVersionFor("fabric-loader-"), std::nullopt);
  // Loader names are found in whatever letter case the id uses.
  EXPECT_TRUE(otherLoaderProfile("1.20.1-OPTIFINE"));
  EXPECT_FALSE(otherLoaderProfile("1.21.4"));
}

// A player's roaming folder with the launcher's folder in it; the launcher gets its Fabric profiles from a
// loopback server and its time from `now`.
class VanillaTest : public testing::Test {
 protected:
  void SetUp() override {
    // detectNotes is shared by the whole process, so notes from an earlier test would otherwise
    // turn up in this one's comparisons.
    detectNotes.clear();
    // The launcher's folder must exist, because detection returns no targets without it.
    ASSERT_TRUE(createDirs(root));
  }
  void TearDown() override { detectNotes.clear(); }

  std::string profilesPath() const { return joinPath({root, kVanillaProfilesFile}); }
  std::string storePath() const { return joinPath({root, kStoreProfilesFile}); }
  void write(const std::string& rel, std::string_view content) const { dir.write("roaming/.minecraft/" + rel, content); }
  // An empty JSON object is enough for a profile to count as installed; what matters is a file at
  // the place where the version's id gives both the folder and the file name.
  void versionFile(const std::string& id) const { write("versions/" + id + "/" + id + ".json", "{}"); }
  std::vector<Target> detect() { return launcher.Detect(m); }
  nlohmann::json profilesJSON(const std::string& path) const { return nlohmann::json::parse(test::readFile(path)); }

  // Members are built in this order and destroyed in reverse. The directory comes first because
  // the environment variable and root take paths from it, and the server comes before the
  // launcher, which needs its address.
  test::TempDir dir;
  test::ScopedEnv appData{"APPDATA", dir.at("roaming")};
  std::string root = dir.at("roaming/.minecraft");
  test::LoopbackServer fabric;
  // A fixed instant with milliseconds, so time stamps can be compared whole: it is written as
  // 2024-06-15T12:30:45.123Z.
  system_clock::time_point now = std::chrono::sys_days{std::chrono::June / 15 / 2024} + 12h + 30min + 45s + 123ms;
  // The lambda reads `now` at the moment of the call, so a test that moves the clock also moves it
  // for the launcher built here.
  vanillaLauncher launcher{fabric.url(""), [this] { return now; }};
  Manifest m = manifest();
};

// One line per target with label and note, then markers for disabled and recommended. An empty
// note still leaves its separator, which is why some expected rows end in a bar and a blank.
std::vector<std::string> rows(const std::vector<Target>& targets) {
  std::vector<std::string> out;
  for (const auto& t : targets)
    out.push_back(t.Label + " | " + t.Note + (t.disabled() ? " | disabled" : "") +
                  (t.Recommended ? " | recommended" : ""));
  return out;
}

TEST_F(VanillaTest, DetectsProfilesInKeyOrderThenTheCreateNewEntry) {
  const std::string ownDir = dir.at("games/fabric");
  // Shaped like what the launcher writes, with members of its own that detection doesn't use.
  write(kVanillaProfilesFile, R"({
  "profiles" : {
    "b1946ac92492d2347c6235b4d2611184" : {
      "created" : "1970-01-02T00:00:00.000Z", "icon" : "Grass", "lastUsed" : "2024-06-01T10:00:00.000Z",
      "lastVersionId" : "latest-release", "name" : "", "type" : "latest-release"
    },
    "c3fcd3d76192e4007dfb496cca67e13b" : {
      "icon" : "Dirt", "lastVersionId" : "latest-snapshot", "name" : "", "type" : "latest-snapshot"
    },
    "fabric" : {
      "gameDir" : )" + jsonText(ownDir) + R"(, "icon" : "Furnace", "javaArgs" : "-Xmx4G -XX:+UseG1GC",
      "lastVersionId" : "fabric-loader-0.16.10-1.21.4", "name" : "Fabric 1.21.4", "type" : "custom"
    },
    "Shared" : { "lastVersionId" : "fabric-loader-0.16.10-1.21.4", "name" : "공용 Fabric", "type" : "custom" },
    "forge" : { "gameDir" : "D:\\Games\\forge", "lastVersionId" : "1.20.1-forge-47.2.0", "name" : "Forge",
                "type" : "custom" },
    "nofiles" : { "lastVersionId" : "fabric-loader-0.16.9-1.21.4", "name" : "지워진 Fabric", "type" : "custom" },
    "plain" : { "lastVersionId" : "1.21.4", "type" : "custom" },
    "odd" : { "lastVersionId" : "fabric-loader-0.16.10-1.21.4", "name" : 7 },
    "empty" : { "name" : "No version", "type" : "custom" }
  },
  "settings" : { "crashAssistance" : true, "enableSnapshots" : false, "locale" : "ko-kr" },
  "version" : 3,
  "launcherVersion" : { "format" : 21, "name" : "2.21.8", "profilesFormat" : 2 }
})");
  // Just 0.16.10 gets its files. The 0.16.9 profile fits the game version but has no files, so it
  // is left out.
  versionFile(kFabricID);

  const auto targets = detect();
  // Nine profiles become five rows, followed by the create-new entry. The two latest-* profiles,
  // the one without a version and the one without game files drop out. A missing name is replaced
  // by the key as well, as for "plain".
  EXPECT_EQ(rows(targets), (std::vector<std::string>{
                               "공용 Fabric | 공용 폴더",  // "S" sorts before every lower-case key
                               "Fabric 1.21.4 | ",
                               "Forge | 마크 1.20.1 · Forge · 설치 불가 | disabled",
                               "odd | 공용 폴더",  // a name of the wrong type: the key stands in
                               "plain | Fabric 없음 · 설치 불가 | disabled",
                               "새로 만들기 (Tavoro 1.21.4) |  | recommended",
                           }));
  for (const auto& t : targets) {
    EXPECT_EQ(t.LauncherID, "vanilla");
    EXPECT_EQ(t.LauncherName, "마인크래프트 공식 런처");
    // Compares addresses, so the flag must be set on the last target and clear on the others. This
    // works because the loop takes references and not copies.
    EXPECT_EQ(t.CreatesNew, &t == &targets.back());
  }
  // A usable profile without a gameDir plays in the launcher's own folder, which its note calls
  // shared. One with its own gameDir gets that path and an empty note.
  EXPECT_EQ(targets[0].Root, mustAbs(root));
  EXPECT_EQ(targets[1].Root, mustAbs(ownDir));
  EXPECT_EQ(targets[2].Root, "D:\\Games\\forge");  // as written in the file
  EXPECT_EQ(targets[4].Root, root);
  EXPECT_EQ(targets[5].Root, root);
  // The notes follow key order too: forge, nofiles, plain. The latest-* profiles and the one
  // without a version are passed over without a note.
  EXPECT_EQ(detectNotes, (std::vector<std::string>{
                             "공식 런처의 [Forge]는 1.20.1-forge-47.2.0이라 설치 불가로 표시합니다 (그대로 보존)",
                             "공식 런처의 [지워진 Fabric]는 게임 파일이 없어 건너뜁니다",
                             "공식 런처의 [plain]은 1.21.4라 설치 불가로 표시합니다 (그대로 보존)",
                         }));

  // A usable profile's set-up only makes sure the mods folder is there.
  auto game = targets[1].Setup(m);
  ASSERT_TRUE(game) << game.error().text();
  EXPECT_EQ(game.value(), mustAbs(ownDir));
  // The test created neither the game folder nor mods, so Setup has to make the whole path.
  EXPECT_TRUE(isDir(joinPath({ownDir, "mods"})));
}

TEST_F(VanillaTest, UnusableProfileFilesLeaveOnlyTheCreateNewEntry) {
  const char* contents[] = {
      nullptr,  // no file at all
      "",
      "not json",
      "[]",
      R"({"profiles": []})",
      R"({"profiles": {"x": "fabric-loader-0.16.10-1.21.4"}})",
  };
  // The Fabric files are in place, so a profile wrongly read from one of these contents would be
  // offered and fail the row check.
  versionFile(kFabricID);
  for (const char* content : contents) {
    SCOPED_TRACE(content ? content : "(missing)");
    // Removing a file that isn't there is no error, so the first round passes this line as well.
    std::filesystem::remove(fsPath(profilesPath()));
    if (content) write(kVanillaProfilesFile, content);
    EXPECT_EQ(rows(detect()), (std::vector<std::string>{"새로 만들기 (Tavoro 1.21.4) |  | recommended"}));
    // An unusable file is passed over in silence while detecting. Saying something about it is
    // left to the set-up.
    EXPECT_TRUE(detectNotes.empty());
  }
  std::filesystem::remove(fsPath(profilesPath()));
  ASSERT_TRUE(createDirs(profilesPath()));  // a folder where the file should be can't be read either
  EXPECT_EQ(detect().size(), 1u);
}

TEST_F(VanillaTest, NoLauncherFolderNoTargets) {
  // Points the launcher at a roaming folder that exists but has no .minecraft in it, unlike the
  // one the fixture prepared.
  test::ScopedEnv elsewhere("APPDATA", dir.at("other"));
  ASSERT_TRUE(createDirs(dir.at("other")));
  EXPECT_TRUE(detect().empty());
  EXPECT_TRUE(launcher.roots().empty());
}

// The key "mine" is in both files and the launcher's own file wins, so "Main again" does not
// appear, not even as a blocked row. The Store file's remaining profiles follow in their own key
// order: a-store, then old.
TEST_F(VanillaTest, StoreBuildProfilesFollowOnceEach) {
  write(kVanillaProfilesFile, R"({"profiles": {
    "mine": {"name": "Main", "lastVersionId": "fabric-loader-0.16.10-1.21.4"}}})");
  write(kStoreProfilesFile, R"({"profiles": {
    "a-store": {"name": "Store", "lastVersionId": "fabric-loader-0.16.10-1.21.4"},
    "mine": {"name": "Main again", "lastVersionId": "1.21.4"},
    "old": {"name": "Old", "lastVersionId": "fabric-loader-0.16.10-1.20.1"}}})");
  versionFile(kFabricID);
  EXPECT_EQ(rows(detect()), (std::vector<std::string>{
                                "Main | 공용 폴더",
                                "Store | 공용 폴더",
                                "Old | 마크 1.20.1 · 설치 불가 | disabled",
                                "새로 만들기 (Tavoro 1.21.4) |  | recommended",
                            }));

  // Only the Store build is installed.
  std::filesystem::remove(fsPath(profilesPath()));
  // The Store file is enough by itself; its profiles don't depend on the launcher's own file being
  // there.
  EXPECT_EQ(rows(detect())[0], "Store | 공용 폴더");
}

// With no file to start from, the document gets version 3 and one profile whose key is "tavoro-"
// and the profile name.
TEST_F(VanillaTest, UpsertIntoANewFileWritesTheWholeDocument) {
  const std::string game = joinPath({root, "tavoro", "Tavoro 1.21.4"});
  ASSERT_TRUE(launcher.upsertProfile(root, m, kFabricID, game));
  // Compared as text and not as parsed JSON, which also fixes the two-blank indent, the sorted
  // members and the missing final line break. On the first write "created" and "lastUsed" are the
  // same instant.
  EXPECT_EQ(test::readFile(profilesPath()), R"({
  "profiles": {
    "tavoro-Tavoro 1.21.4": {
      "created": "2024-06-15T12:30:45.123Z",
      "gameDir": )" + jsonText(game) + R"(,
      "lastUsed": "2024-06-15T12:30:45.123Z",
      "lastVersionId": "fabric-loader-0.16.10-1.21.4",
      "name": "Tavoro 1.21.4",
      "type": "custom"
    }
  },
  "version": 3
})");
  // The run's temporary name beside the file must be free again after a successful write.
  EXPECT_FALSE(test::pathExists(runTempPath(profilesPath(), ".tmp")));
  EXPECT_FALSE(test::pathExists(storePath()));  // no Store build, no Store file
}

TEST_F(VanillaTest, UpsertKeepsWhatItDoesNotOwn) {
  // Our entry already exists here, with a changed name and an icon, next to a foreign profile,
  // settings and a newer version number.
  write(kVanillaProfilesFile, R"({
  "launcherVersion": {"format": 21, "name": "2.21.8"},
  "profiles": {
    "abc": {"icon": "data:image/png;base64,iVBOR", "javaArgs": "-Xmx2G", "lastVersionId": "1.21.4",
            "resolution": {"height": 480, "width": 854}, "type": "custom"},
    "tavoro-Tavoro 1.21.4": {"created": "2023-01-01T00:00:00.000Z", "icon": "Diamond", "name": "renamed",
                             "lastVersionId": "old", "type": "latest-release"}
  },
  "settings": {"keepLauncherOpen": true, "soundOn": false},
  "version": 4
})");
  const std::string game = joinPath({root, "tavoro", "Tavoro 1.21.4"});
  ASSERT_TRUE(launcher.upsertProfile(root, m, kFabricID, game));
  // Moves the clock between the two writes, so a rewritten "created" could not pass unnoticed.
  now += 1h;
  ASSERT_TRUE(launcher.upsertProfile(root, m, kFabricID, game));  // a rerun

  const auto doc = profilesJSON(profilesPath());
  EXPECT_EQ(doc["version"], 4);
  EXPECT_EQ(doc["settings"], nlohmann::json::parse(R"({"keepLauncherOpen": true, "soundOn": false})"));
  EXPECT_EQ(doc["launcherVersion"]["name"], "2.21.8");
  EXPECT_EQ(doc["profiles"]["abc"], nlohmann::json::parse(R"({"icon": "data:image/png;base64,iVBOR",
      "javaArgs": "-Xmx2G", "lastVersionId": "1.21.4", "resolution": {"height": 480, "width": 854},
      "type": "custom"})"));
  // The key is the same on a rerun, so the entry is updated and no second one is added.
  EXPECT_EQ(doc["profiles"].size(), 2u);
  // The set-up owns name, type, lastVersionId, gameDir and lastUsed and overwrites them; "created"
  // and the icon stay as found. lastUsed comes from the second run: 12:30:45 plus one hour.
  EXPECT_EQ(doc["profiles"]["tavoro-Tavoro 1.21.4"], nlohmann::json({
                                                         {"created", "2023-01-01T00:00:00.000Z"},
                                                         {"icon", "Diamond"},
                                                         {"name", "Tavoro 1.21.4"},
                                                         {"type", "custom"},
                                                         {"lastVersionId", kFabricID},
                                                         {"gameDir", game},
                                                         {"lastUsed", "2024-06-15T13:30:45.123Z"},
                                                     }));
}

// The file parses, but a part of it has the wrong type. An entry that is text or null gives way to
// a new object with a fresh "created", while its neighbour x stays. A "profiles" array can't hold
// keyed entries, so an object replaces it.
TEST_F(VanillaTest, UpsertReplacesEntriesAndMembersOfTheWrongShape) {
  struct Case {
    const char* file;
    const char* kept;  // another profile that must survive, or ""
  } cases[] = {
      {R"({"profiles": {"tavoro-Tavoro 1.21.4": "text", "x": {"name": "X"}}})", "x"},
      {R"({"profiles": {"tavoro-Tavoro 1.21.4": null}})", ""},
      {R"({"profiles": ["x"], "version": 3})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    write(kVanillaProfilesFile, c.file);
    ASSERT_TRUE(launcher.upsertProfile(root, m, kFabricID, "G"));
    const auto doc = profilesJSON(profilesPath());
    EXPECT_EQ(doc["profiles"]["tavoro-Tavoro 1.21.4"]["created"], "2024-06-15T12:30:45.123Z");
    // *c.kept is the first character, which is NUL for "". The count is therefore two with a
    // surviving profile and one without.
    EXPECT_EQ(doc["profiles"].size(), *c.kept ? 2u : 1u);
    if (*c.kept) {
      EXPECT_TRUE(doc["profiles"].contains(c.kept));
    }
  }
}

// The names of the files beside the profile file that begin with `prefix`.
std::vector<std::string> siblings(const std::string& root, const std::string& prefix) {
  std::vector<std::string> out;
  // A directory iterator promises no order, so callers compare counts or lists of a single name.
  for (const auto& e : std::filesystem::directory_iterator(fsPath(root))) {
    const std::string name = pathText(e.path().filename());
    if (name.starts_with(prefix)) out.push_back(name);
  }
  return out;
}

TEST_F(VanillaTest, BrokenProfileFilesAreMovedAsideNotOverwritten) {
  // Nested deeper than any reader may go: broken like text that does not parse.
  const std::string deep = "{\"profiles\": " + std::string(600, '[') + std::string(600, ']') + "}";
  // The array and the bare string are valid JSON, but without an object at the top they count as
  // broken too.
  const std::string contents[] = {"{\"profiles\": {", "[1, 2]", "\"text\"", deep};
  for (const std::string& content : contents) {
    SCOPED_TRACE(content);
    // The clock stands still, so the file moved aside in the last round has the very name this
    // round needs and has to go first. siblings() returns a finished list, so removing files
    // doesn't disturb the iteration over the folder.
    for (const auto& name : siblings(root, "launcher_profiles")) std::filesystem::remove(fsPath(joinPath({root, name})));
    write(kVanillaProfilesFile, content);
    ASSERT_TRUE(launcher.upsertProfile(root, m, kFabricID, "G"));

    const auto moved = siblings(root, std::string(kVanillaProfilesFile) + ".broken.");
    ASSERT_EQ(moved.size(), 1u);
    // 8 is the length of ".broken.", so what remains is the time stamp.
    const std::string stamp = moved[0].substr(std::string(kVanillaProfilesFile).size() + 8);
    EXPECT_EQ(stamp.size(), 14u);  // local YYYYMMDDHHMMSS of the set-up's time
    // The stamp is local time, so the hour and even the day depend on the machine's zone. Noon UTC
    // in the middle of June stays in June in every zone, which makes year and month the part that
    // can be checked.
    EXPECT_TRUE(stamp.starts_with("202406")) << stamp;
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(test::readFile(joinPath({root, moved[0]})), content);

    const auto doc = profilesJSON(profilesPath());
    // The new document starts over with "profiles" and "version" and takes nothing from the broken
    // text.
    EXPECT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc["version"], 3);
    EXPECT_EQ(doc["profiles"].size(), 1u);
  }
}

// A broken file is replaced only once it is kept under another name; when neither a rename nor a copy can keep
// it (here the name is taken), the set-up fails and both files stay byte for byte.
TEST_F(VanillaTest, BrokenProfileFileThatCantBeMovedAsideStaysAsItWas) {
  struct Case {
    const char* what;
    // An empty store means that no Store file is written and the launcher's own file is the broken
    // one.
    std::string main, store;
  } cases[] = {
      {"the launcher's file", "{\"profiles\": {", ""},
      {"the Store build's file", R"({"profiles": {}})", "{broken"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each round with an empty folder, so neither the first round's files nor the folder
    // blocking its backup name carry over.
    std::filesystem::remove_all(fsPath(root));
    write(kVanillaProfilesFile, c.main);
    if (!c.store.empty()) write(kStoreProfilesFile, c.store);
    const std::string broken = c.store.empty() ? profilesPath() : storePath();
    // A folder is used because a file can be neither renamed nor copied onto it. The name can be
    // foreseen because localSeconds gets the same fixed time as the launcher.
    ASSERT_TRUE(createDirs(broken + ".broken." + localSeconds(now)));  // an earlier copy under the name
    auto done = launcher.upsertProfile(root, m, kFabricID, "G");
    ASSERT_FALSE(done);
    // rfind with position 0 tests for a prefix. The rest of the message is left open, since it may
    // differ between systems.
    EXPECT_EQ(done.error().text().rfind("런처의 프로필 파일이 손상되었는데 따로 옮겨 두지 못해 그대로 두었습니다. ", 0),
              0u)
        << done.error().text();
    EXPECT_EQ(test::readFile(broken), c.store.empty() ? c.main : c.store);
    EXPECT_TRUE(isDir(broken + ".broken." + localSeconds(now)));
  }
}

// Writing a fresh document over a file that exists but could not be read would lose the player's profiles.
TEST_F(VanillaTest, AFolderInPlaceOfTheProfileFileIsLeftAlone) {
  // Detection treats this like a missing file, but the writer must tell the two apart.
  ASSERT_TRUE(createDirs(profilesPath()));
  auto done = launcher.upsertProfile(root, m, kFabricID, "G");
  ASSERT_FALSE(done);
  // The message says the file could not be read, not that it is damaged: nothing was parsed, so
  // there is no ground for moving it aside.
  EXPECT_EQ(done.error().text().rfind("런처의 프로필 파일을 읽지 못해 그대로 두었습니다. ", 0), 0u)
      << done.error().text();
  EXPECT_TRUE(isDir(profilesPath()));
  EXPECT_EQ(siblings(root, "launcher_profiles"), (std::vector<std::string>{kVanillaProfilesFile}));  // no .tmp
}

TEST_F(VanillaTest, AProfileFileBehindALinkLoopIsNotReplaced) {
  std::error_code ec;
  // The link's target is its own file name, taken relative to its own folder, so opening it fails
  // with an error other than "not found". A writer that took every failed open for a missing file
  // would replace the link.
  std::filesystem::create_symlink(fsPath(kVanillaProfilesFile), fsPath(profilesPath()), ec);  // a link loop
  // Windows may refuse to create symbolic links without the right privilege, so the test is
  // skipped there and does not fail.
  if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
  EXPECT_FALSE(launcher.upsertProfile(root, m, kFabricID, "G"));
  // is_symlink looks at the link itself and doesn't follow it, so the loop is no obstacle to the
  // check.
  EXPECT_TRUE(std::filesystem::is_symlink(fsPath(profilesPath())));
  EXPECT_EQ(siblings(root, "launcher_profiles"), (std::vector<std::string>{kVanillaProfilesFile}));
}

// Both files exist, so both get the same entry. Each keeps its own other profiles, and nothing is
// carried from one file to the other.
TEST_F(VanillaTest, UpsertWritesTheStoreBuildsFileByTheSameRules) {
  write(kVanillaProfilesFile, R"({"profiles": {"main": {"name": "M"}}, "version": 3})");
  write(kStoreProfilesFile, R"({"profiles": {"store": {"name": "S"}}, "settings": {"locale": "ko-kr"}})");
  ASSERT_TRUE(launcher.upsertProfile(root, m, kFabricID, "G"));
  const auto main = profilesJSON(profilesPath());
  const auto store = profilesJSON(storePath());
  EXPECT_EQ(main["profiles"]["tavoro-Tavoro 1.21.4"], store["profiles"]["tavoro-Tavoro 1.21.4"]);
  EXPECT_EQ(store["profiles"]["store"]["name"], "S");
  EXPECT_FALSE(store["profiles"].contains("main"));
  EXPECT_EQ(store["settings"]["locale"], "ko-kr");
  // The Store file had no version, so the writer adds 3.
  EXPECT_EQ(store["version"], 3);

  write(kStoreProfilesFile, "{");  // broken: moved aside under its own name
  ASSERT_TRUE(launcher.upsertProfile(root, m, kFabricID, "G"));
  EXPECT_EQ(siblings(root, std::string(kStoreProfilesFile) + ".broken.").size(), 1u);
  EXPECT_TRUE(siblings(root, std::string(kVanillaProfilesFile) + ".broken.").empty());
  EXPECT_EQ(profilesJSON(storePath())["profiles"].size(), 1u);
  // The profile "main" and our entry: the second call updated the entry already there.
  EXPECT_EQ(profilesJSON(profilesPath())["profiles"].size(), 2u);
}

TEST_F(VanillaTest, CreateNewInstallsTheFabricVersionAndTheProfile) {
  // Bytes the writer must not touch: no trailing line break, odd spacing, non-ASCII text.
  const std::string body = "{\"id\":\"fabric-loader-0.16.10-1.21.4\",  \"inheritsFrom\":\"1.21.4\",\"note\":\"타보로\"}";
  // The service's path names the game version before the loader version, the reverse of their
  // order in the version id.
  fabric.serve("/v2/versions/loader/1.21.4/0.16.10/profile/json", body);

  // A copy, because detect() returns a temporary list and a reference into it would dangle by the
  // time Setup is called.
  const Target create = detect().back();
  auto game = create.Setup(m);
  ASSERT_TRUE(game) << game.error().text();
  const std::string want = joinPath({root, "tavoro", "Tavoro 1.21.4"});
  EXPECT_EQ(game.value(), want);
  EXPECT_TRUE(isDir(joinPath({want, "mods"})));
  // The reply has to reach the disk byte for byte; parsing it and writing it out again would lose
  // the double blank.
  EXPECT_EQ(test::readFile(joinPath({root, "versions", kFabricID, std::string(kFabricID) + ".json"})), body);
  const auto entry = profilesJSON(profilesPath())["profiles"]["tavoro-Tavoro 1.21.4"];
  EXPECT_EQ(entry["lastVersionId"], kFabricID);
  EXPECT_EQ(entry["gameDir"], want);

  // Again: the existing folders are fine, "created" stays, and the new profile is now offered as well.
  now += 24h;
  ASSERT_TRUE(create.Setup(m));
  const auto again = profilesJSON(profilesPath())["profiles"]["tavoro-Tavoro 1.21.4"];
  EXPECT_EQ(again["created"], "2024-06-15T12:30:45.123Z");
  EXPECT_EQ(again["lastUsed"], "2024-06-16T12:30:45.123Z");
  // The profile has its own gameDir, so its note is empty, and it comes before the create-new
  // entry.
  EXPECT_EQ(rows(detect())[0], "Tavoro 1.21.4 | ");
}

TEST_F(VanillaTest, CreateNewNamesWhatTheServiceLeftOut) {
  // The reply has no "id", so the version's folder and file are named by the id made from the
  // manifest's loader and game versions.
  fabric.serve("/v2/versions/loader/1.21.4/0.16.10/profile/json", R"({"inheritsFrom":"1.21.4"})");
  // A name of blanks falls back to "tavoro", which gives the folder tavoro/tavoro and the key
  // "tavoro-tavoro".
  m.ProfileName = "   ";
  auto game = launcher.createNew(root, m);
  ASSERT_TRUE(game) << game.error().text();
  EXPECT_EQ(game.value(), joinPath({root, "tavoro", "tavoro"}));
  EXPECT_TRUE(test::pathExists(joinPath({root, "versions", kFabricID, std::string(kFabricID) + ".json"})));
  EXPECT_TRUE(profilesJSON(profilesPath())["profiles"].contains("tavoro-tavoro"));
}

// Follows the order of the steps: fetch the version data, check it, write the version file, then
// register the profile. A failure at one step must leave the later ones undone.
TEST_F(VanillaTest, CreateNewStopsAtTheFirstFailure) {
  const std::string path = "/v2/versions/loader/1.21.4/0.16.10/profile/json";
  auto failed = launcher.createNew(root, m);  // nothing served: 404
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text(),
            "게임 실행 환경 정보를 받지 못했습니다. 잠시 후 다시 시도해 주세요. (서버에 파일이 없습니다 (HTTP 404))");
  // The download comes before the first write, so a failed one leaves neither a versions folder
  // nor a profile file.
  EXPECT_FALSE(test::pathExists(joinPath({root, "versions"})));
  EXPECT_FALSE(test::pathExists(profilesPath()));

  // An answer does arrive this time but is a web page and not JSON, so the message blames the data
  // and not the connection.
  fabric.serve(path, "<html><body>502 Bad Gateway</body></html>");
  failed = launcher.createNew(root, m);
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().text().starts_with("게임 실행 환경 정보가 올바르지 않습니다. 관리자에게 알려 주세요. ("));

  fabric.serve(path, R"({"id":"fabric-loader-0.16.10-1.21.4"})");
  // A folder in the place of the version file makes the write fail although the data is good.
  ASSERT_TRUE(createDirs(joinPath({root, "versions", kFabricID, std::string(kFabricID) + ".json"})));
  failed = launcher.createNew(root, m);
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().text().starts_with("설치 파일을 쓰지 못했습니다. 디스크 공간과 권한을 확인해 주세요. ("))
      << failed.error().text();
  // The profile is registered last, so a failed version file can't leave a profile that points to
  // a version which isn't installed.
  EXPECT_FALSE(test::pathExists(profilesPath()));
}

}  // namespace
}  // namespace tavoro
