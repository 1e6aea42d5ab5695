/*
 * Checks how CurseForge instances are found and turned into targets, using instance files written
 * under a temporary home folder. The environment decides where curseForgeRoots looks, so the
 * variables are set first, then instances are written, then Detect is called. Detect returns
 * usable and blocked targets, adds a guide when the app is there without a usable instance, and
 * records blocked instances in the shared detectNotes. DetectWith turns the guide into a notice,
 * and a target's Setup prepares the folder of the chosen instance.
 */
#include "launchers/launcher_curseforge.h"

#include <gtest/gtest.h>

#include "base/paths.h"
#include "launchers/launcher.h"
#include "sample_manifest.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using test::sampleManifest;

// Shaped like the file the app writes: many members besides the three read, the loader as an object (or null for
// a vanilla instance), and a list of installed add-ons.
std::string instanceJSON(const std::string& name, const std::string& version, const std::string& loader) {
  return R"({
  "baseModLoader": )" + loader + R"(,
  "isUnlocked": true,
  "javaArgsOverride": null,
  "lastPlayed": "2024-06-02T10:00:00.0000000Z",
  "playedCount": 3,
  "manifest": null,
  "fileDate": "0001-01-01T00:00:00",
  "installedAddons": [{"addonID": 306612, "installedFile": {"fileName": "fabric-api-0.102.0.jar"}}],
  "name": ")" + name + R"(",
  "gameVersion": ")" + version + R"(",
  "gameVersionFlavor": null,
  "installPath": "C:\\Users\\player\\curseforge\\minecraft\\Instances\\)" + name + R"(\\",
  "allocatedMemory": 4096
})";
}

// The name carries the loader and its version, as in fabric-0.16.10-1.21.1. The other members stay
// the same whatever loader is named, so the tests tell loaders apart by the name alone.
std::string loaderJSON(const std::string& name) {
  return R"({"forgeVersion": "0.16.10", "name": ")" + name +
         R"(", "type": 4, "downloadUrl": "https://example.invalid/x.json", "installMethod": 1,
             "latest": false, "recommended": false, "minecraftVersion": "1.21.1"})";
}

class CurseForgeTest : public ::testing::Test {
 protected:
  // detectNotes outlives a single test, so lines left by an earlier Detect would break the exact
  // comparison of the notes.
  void SetUp() override { detectNotes.clear(); }
  void TearDown() override { detectNotes.clear(); }

  // An instance folder under root `root` (1 to 3) holding `json` as its instance file.
  std::string instance(int root, const std::string& folder, const std::string& json) {
    // Roots count from 1, so root 3 is index 2. The list follows the environment at the time of
    // the call: without a home folder it is empty and this index would be out of range.
    const std::string dir = joinPath({curseForgeRoots()[static_cast<std::size_t>(root - 1)], folder});
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so doesn't
    // compile in a function that returns a string.
    EXPECT_TRUE(createDirs(dir));
    EXPECT_TRUE(writeFile(joinPath({dir, "minecraftinstance.json"}), json));
    return dir;
  }

  // Declared before the variables below, whose values are built from its path.
  test::TempDir dir;
  test::ScopedEnv home{"HOME", dir.at("home")};
  test::ScopedEnv profile{"USERPROFILE", dir.at("home")};
  test::ScopedEnv appData{"APPDATA", dir.at("roaming")};
  // Unset, so that a CurseForge installed on the machine running the tests can't be found through
  // this folder.
  test::ScopedEnv localAppData{"LOCALAPPDATA", std::nullopt};
};

TEST_F(CurseForgeTest, RootsAndAppFoldersFollowTheHomeAndAppDataFolders) {
  const std::string h = dir.at("home");
  // The order counts, since Detect reads the roots in it. The second and third differ only in
  // letter case: two folders on some file systems, one on others.
  EXPECT_EQ(curseForgeRoots(), (std::vector<std::string>{joinPath({h, "curseforge", "minecraft", "Instances"}),
                                                         joinPath({h, "Documents", "Curseforge", "Minecraft", "Instances"}),
                                                         joinPath({h, "Documents", "curseforge", "minecraft", "Instances"})}));
  test::ScopedEnv local{"LOCALAPPDATA", dir.at("local")};
  // The first three are the roots without their Instances folder, so an app that has run but holds
  // no instance is still noticed. The order decides which folder a guide points to.
  EXPECT_EQ(curseForgeAppDirs(),
            (std::vector<std::string>{joinPath({h, "curseforge", "minecraft"}),
                                      joinPath({h, "Documents", "Curseforge", "Minecraft"}),
                                      joinPath({h, "Documents", "curseforge", "minecraft"}),
                                      joinPath({dir.at("roaming"), "CurseForge"}),
                                      joinPath({dir.at("local"), "Programs", "CurseForge Windows"})}));
}

TEST_F(CurseForgeTest, WithoutAHomeFolderThereAreNoRoots) {
  // Both variables go, so the result doesn't depend on which one the platform uses.
  test::ScopedEnv noHome{"HOME", std::nullopt};
  test::ScopedEnv noProfile{"USERPROFILE", std::nullopt};
  EXPECT_TRUE(curseForgeRoots().empty());
}

TEST_F(CurseForgeTest, ReadsEachInstanceByItsVersionAndLoader) {
  // The rows are in folder order, the order in which targets come back. An empty name falls back
  // to the folder name, and Fabric is recognised in either letter case. A missing version doesn't
  // block, which leaves two spaces after 마크 in the note. A blocked row fills blockedVersion or
  // blockedLoader, not both. NeoForge has its own row because its name contains forge.
  struct Case {
    const char* folder;
    std::string json;  // "" for a folder without an instance file
    const char* label;  // nullptr when the folder must not appear
    bool disabled;
    const char* note;
    const char* blockedVersion;
    const char* blockedLoader;
  } cases[] = {
      {"a-fabric", instanceJSON("타보로", "1.21.1", loaderJSON("fabric-0.16.10-1.21.1")), "타보로", false,
       "마크 1.21.1 / fabric-0.16.10-1.21.1", "", ""},
      {"b-unnamed", instanceJSON("", "1.21.1", loaderJSON("Fabric-0.16.10-1.21.1")), "b-unnamed", false,
       "마크 1.21.1 / Fabric-0.16.10-1.21.1", "", ""},
      {"c-no-version", instanceJSON("imported", "", loaderJSON("fabric-0.16.10")), "imported", false,
       "마크  / fabric-0.16.10", "", ""},
      {"d-vanilla", instanceJSON("vanilla", "1.21.1", "null"), "vanilla", true, "Fabric 없음 · 설치 불가", "",
       "Fabric 없음"},
      {"e-forge", instanceJSON("forge", "1.21.1", loaderJSON("forge-47.2.0")), "forge", true,
       "Forge · 설치 불가", "", "Forge"},
      {"f-neoforge", instanceJSON("neo", "1.21.1", loaderJSON("neoforge-21.1.1")), "neo", true,
       "NeoForge · 설치 불가", "", "NeoForge"},
      {"g-old", instanceJSON("old", "1.20.1", loaderJSON("fabric-0.16.10-1.20.1")), "old", true,
       "마크 1.20.1 · 설치 불가", "1.20.1", ""},
      {"h-no-file", "", nullptr, false, "", "", ""},
      {"i-broken", "{\"name\": \"broken\", ", nullptr, false, "", "", ""},
      {"j-wrong-type", R"({"name": "odd", "gameVersion": 1.21})", nullptr, false, "", "", ""},
  };
  for (const auto& c : cases) {
    const std::string folder = joinPath({curseForgeRoots()[0], c.folder});
    ASSERT_TRUE(createDirs(folder));
    if (!c.json.empty()) {
      ASSERT_TRUE(writeFile(joinPath({folder, "minecraftinstance.json"}), c.json));
    }
  }
  // A single call reads the ten folders together, so a broken or missing instance file must not
  // stop the others from being found.
  const std::vector<Target> found = curseForgeLauncher().Detect(sampleManifest());

  // Moves on only for rows with a label, so the three folders that must not appear shift nothing.
  // With seven labelled rows it ends at 7, which is then compared with the number of targets.
  std::size_t next = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    if (!c.label) continue;
    // Ends the test when targets are missing, before found is indexed past its end.
    ASSERT_LT(next, found.size());
    const Target& t = found[next++];
    EXPECT_EQ(t.LauncherID, "curseforge");
    EXPECT_EQ(t.LauncherName, "CurseForge");
    EXPECT_EQ(t.Label, c.label);
    EXPECT_EQ(t.Root, joinPath({curseForgeRoots()[0], c.folder}));
    EXPECT_EQ(t.disabled(), c.disabled);
    EXPECT_EQ(t.NoteNamesVersion, !c.disabled);
    EXPECT_EQ(t.Note, c.note);
    EXPECT_EQ(t.BlockedVersion, c.blockedVersion);
    EXPECT_EQ(t.BlockedLoader, c.blockedLoader);
    // Detect leaves these paths empty; the mods folder is made later, by Setup.
    EXPECT_TRUE(t.ModsDir.empty() && t.OptionsFile.empty() && t.MirrorModsDirs.empty());
  }
  EXPECT_EQ(found.size(), next) << "no guide while an instance is usable";
  // The four blocked instances get a line in the order they were found. Usable instances and
  // unreadable files leave none.
  EXPECT_EQ(detectNotes, (std::vector<std::string>{
                             "CurseForge의 [vanilla]는 마크 1.21.1 / Fabric 없음이라 설치 불가로 표시합니다 (그대로 보존)",
                             "CurseForge의 [forge]는 마크 1.21.1 / forge-47.2.0이라 설치 불가로 표시합니다 (그대로 보존)",
                             "CurseForge의 [neo]는 마크 1.21.1 / neoforge-21.1.1이라 설치 불가로 표시합니다 (그대로 보존)",
                             "CurseForge의 [old]는 마크 1.20.1 / fabric-0.16.10-1.20.1이라 설치 불가로 표시합니다 (그대로 보존)",
                         }));
}

TEST_F(CurseForgeTest, RootsAreReadInOrderAndInstancesByFolderName) {
  const std::string fabric = loaderJSON("fabric-0.16.10-1.21.1");
  // Written in the reverse of the expected order, so the result can't come from the order of
  // creation. Alpha has a blocked version and still comes first, which shows that blocked
  // instances aren't moved behind usable ones.
  instance(3, "zeta", instanceJSON("third", "1.21.1", fabric));
  instance(1, "beta", instanceJSON("", "1.21.1", fabric));
  instance(1, "Alpha", instanceJSON("", "1.20.1", fabric));
  std::vector<std::string> labels;
  for (const auto& t : curseForgeLauncher().Detect(sampleManifest())) labels.push_back(t.Label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Alpha", "beta", "third"}));
}

TEST_F(CurseForgeTest, AFolderTwoRootsNameIsReadOnce) {
  // Only the second root exists; where letter case is ignored the third names the same folder.
  instance(2, "pack", instanceJSON("pack", "1.21.1", loaderJSON("fabric-0.16.10-1.21.1")));
  // A pack read through both roots would give 2. It is usable, so no guide adds to the count
  // either.
  EXPECT_EQ(curseForgeLauncher().Detect(sampleManifest()).size(), 1u);
}

TEST_F(CurseForgeTest, TheGuideStandsForAnInstalledAppWithoutAUsableInstance) {
  struct Case {
    const char* name;
    bool app;
    const char* instanceVersion;  // nullptr for no instance
    std::vector<TargetKind> kinds;
    const char* guideRoot;  // the first app folder that exists, relative to the home folder
  } cases[] = {
      {"app alone", true, nullptr, {TargetKind::Guide}, "roaming/CurseForge"},
      {"app with a blocked instance", true, "1.20.1", {TargetKind::Blocked, TargetKind::Guide}, "curseforge/minecraft"},
      {"app with a usable instance", true, "1.21.1", {TargetKind::Usable}, ""},
      {"nothing installed", false, nullptr, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new home for each row, hiding the fixture's member of the same name. Folders left from one
    // row would otherwise count as an installed app in the next.
    test::TempDir home;
    test::ScopedEnv h{"HOME", home.path()};
    test::ScopedEnv p{"USERPROFILE", home.path()};
    test::ScopedEnv a{"APPDATA", home.at("roaming")};
    if (c.app) {
      ASSERT_TRUE(createDirs(home.at("roaming/CurseForge")));
    }
    // This also creates curseforge/minecraft under the home folder, which curseForgeAppDirs lists
    // before roaming/CurseForge. That is why the guide's root is curseforge/minecraft in the
    // second row but roaming/CurseForge in the first, where no instance is written.
    if (c.instanceVersion) instance(1, "one", instanceJSON("one", c.instanceVersion, loaderJSON("fabric-0.16.10")));
    const std::vector<Target> found = curseForgeLauncher().Detect(sampleManifest());
    std::vector<TargetKind> kinds;
    for (const auto& t : found) kinds.push_back(t.Kind);
    EXPECT_EQ(kinds, c.kinds);
    for (const auto& t : found) EXPECT_EQ(t.LauncherID, "curseforge");
    // The guide is expected last, after the blocked instances.
    if (!kinds.empty() && kinds.back() == TargetKind::Guide) {
      EXPECT_EQ(found.back().Root, home.at(c.guideRoot));
      EXPECT_EQ(found.back().LauncherName, "CurseForge");
    }
  }
}

TEST_F(CurseForgeTest, TheInstalledAppWithOnlyBlockedInstancesBecomesOneNotice) {
  ASSERT_TRUE(createDirs(joinPath({dir.at("home"), "curseforge", "minecraft"})));
  instance(1, "forge", instanceJSON("forge", "1.21.1", loaderJSON("forge-47.2.0")));
  std::vector<std::unique_ptr<Launcher>> detectors;
  detectors.push_back(std::make_unique<curseForgeLauncher>());
  const std::vector<Target> all = DetectWith(detectors, sampleManifest());
  // Detect alone gives the blocked instance and then a guide. DetectWith puts a notice first in
  // place of the guide, keeps its root, and names the blocked instance with its reason in the
  // note.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].Kind, TargetKind::Notice);
  EXPECT_EQ(all[0].LauncherID, "curseforge");
  EXPECT_EQ(all[0].Root, joinPath({dir.at("home"), "curseforge", "minecraft"}));
  EXPECT_EQ(all[0].Note, "있는 프로필: forge (Forge)");
  EXPECT_EQ(all[1].Label, "forge");
}

TEST_F(CurseForgeTest, ChoosingAnInstanceCreatesItsModsFolder) {
  const std::string inst = instance(1, "pack", instanceJSON("pack", "1.21.1", loaderJSON("fabric-0.16.10")));
  const auto found = curseForgeLauncher().Detect(sampleManifest());
  ASSERT_EQ(found.size(), 1u);
  const auto game = found[0].Setup(sampleManifest());
  ASSERT_TRUE(game) << game.error().text();
  EXPECT_EQ(game.value(), inst);
  // The instance folder held nothing but its instance file before Setup, so the mods folder must
  // come from that call.
  EXPECT_TRUE(isDir(joinPath({inst, "mods"})));

  // A file where the mods folder belongs is the platform's error, returned as it is.
  test::TempDir other;
  other.write("mods", "not a folder");
  EXPECT_FALSE(curseForgeLauncher::setup(other.path()));
}

}  // namespace
}  // namespace tavoro
