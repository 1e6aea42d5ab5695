/*
 * Checks how the data folder of Dawn is found, how a profile's game, mods and options paths are
 * chosen, and how profiles become targets. APPDATA leads to the data folder, Detect reads the
 * profile.json files below it, and dawnLayoutOf turns a profile's membership and the folders that
 * exist into a dawnLayout. setupDawn later creates the mods folders of such a layout, provided its
 * game folder is there. Lines about layouts and blocked profiles collect in the shared
 * detectNotes.
 */
#include "launchers/launcher_dawn.h"

#include <gtest/gtest.h>

#include "base/paths.h"
#include "launchers/launcher.h"
#include "sample_manifest.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using test::sampleManifest;

// Shaped like the launcher's profile.json: everything under "profile", with members besides those read.
// `membership` is the autoSyncMembership object's text, or "" for a profile without one.
std::string profileJSON(const std::string& name, const std::string& version, const std::string& kind,
                        const std::string& membership = "") {
  // The membership text is inserted with its own line break and trailing comma, so the result is
  // valid JSON with or without it.
  return R"({
  "schemaVersion": 3,
  "profile": {
    "id": "7c9e6679-7425-40de-944b-e07fc1f90ae7",
    "name": ")" + name + R"(",
    "icon": "grass",
    "minecraftVersion": ")" + version + R"(",
    "loader": {"kind": ")" + kind + R"(", "version": "0.16.10"},
    "createdAt": 1718000000000,
    "settings": {
      "memory": {"min": 1024, "max": 4096},
      "javaArgs": [],)" + (membership.empty() ? "" : "\n      \"autoSyncMembership\": " + membership + ",") + R"(
      "fullscreen": false
    }
  }
})";
}

class DawnTest : public ::testing::Test {
 protected:
  // The notes are compared as a whole list, so lines from another test must not remain in it.
  void SetUp() override { detectNotes.clear(); }
  void TearDown() override { detectNotes.clear(); }

  std::string root() const { return dir.at("roaming/.dawn"); }
  std::string profileDir(const std::string& folder) const { return joinPath({root(), "profiles", folder}); }
  void profile(const std::string& folder, const std::string& json) const {
    dir.write("roaming/.dawn/profiles/" + folder + "/profile.json", json);
  }
  // ASSERT is possible here because the function returns void. A failure ends this helper, while
  // the calling test runs on.
  void folder(const std::string& rel) const { ASSERT_TRUE(createDirs(dir.at(rel))); }

  test::TempDir dir;
  // Built from dir, so it has to be declared after it. root() names the same roaming folder, which
  // is how the profiles written here are the ones Detect finds.
  test::ScopedEnv appData{"APPDATA", dir.at("roaming")};
};

TEST_F(DawnTest, TheDataFolderIsTheFirstWithProfiles) {
  // A data folder counts only if it has a profiles folder inside. So .dawn wins when both qualify,
  // but an empty .dawn doesn't hide a dawn folder that has profiles.
  struct Case {
    const char* name;
    std::vector<const char*> folders;
    const char* want;  // relative to the roaming folder; "" for none
  } cases[] = {
      {"both", {".dawn/profiles", "dawn/profiles"}, ".dawn"},
      {"only the older name", {"dawn/profiles"}, "dawn"},
      {"the newer name without profiles", {".dawn", "dawn/profiles"}, "dawn"},
      {"neither has profiles", {".dawn", "dawn"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir roaming;
    test::ScopedEnv env{"APPDATA", roaming.path()};
    for (const char* f : c.folders) ASSERT_TRUE(createDirs(roaming.at(f)));
    // Testing the first character tells "" from a folder name; with "" the root itself must be
    // empty, not the roaming folder.
    EXPECT_EQ(dawnRoot(), *c.want ? roaming.at(c.want) : "");
  }
}

TEST_F(DawnTest, TheMembershipAndWhatExistsChooseTheLayout) {
  // A member's group gives a synced layout even before its folder exists, and the kind ignores
  // letter case. A group that isn't a plain folder name, such as .. or C:g1, is not used as a
  // path: the default group stands in if it exists and the profile has no .minecraft, otherwise
  // the profile's own game folder is used. The kind none ignores group folders, and without a
  // membership the default group isn't used either.
  struct Case {
    const char* name;
    dawnMembership membership;
    std::vector<const char*> folders;  // relative to the data folder; "P" stands for the profile folder
    const char* game;                  // relative to the data folder
    const char* mods;
    const char* options;  // "" for the game folder's options.txt
    bool synced;
    // The mods folder of the layout not chosen, expected when its parent exists. In the first row
    // P/.minecraft is made without a mods folder, and P/.minecraft/mods is still the mirror.
    const char* mirror;
  } cases[] = {
      {"member with a group and its own game folder", {"Member", "g1"}, {"P/.minecraft", "auto-sync/groups/g1"},
       "auto-sync/groups/g1", "P/private-game-content/mods", "auto-sync/groups/g1/feather/mc_options_v2.txt", true,
       "P/.minecraft/mods"},
      {"member of a group Dawn has not made yet", {"member", "g2"}, {}, "auto-sync/groups/g2",
       "P/private-game-content/mods", "auto-sync/groups/g2/feather/mc_options_v2.txt", true, ""},
      {"member of a group that climbs, default group present", {"member", ".."}, {"auto-sync/groups/default"},
       "auto-sync/groups/default", "P/private-game-content/mods",
       "auto-sync/groups/default/feather/mc_options_v2.txt", true, ""},
      {"member of a group that climbs, own game folder present", {"member", ".."},
       {"P/.minecraft", "auto-sync/groups/default"}, "P/.minecraft", "P/.minecraft/mods", "", false, ""},
      {"member of a group that is a path", {"member", "x/../../g1"}, {"auto-sync/groups/g1"}, "P/.minecraft",
       "P/.minecraft/mods", "", false, ""},
      {"member of a group that climbs behind a NUL", {"member", std::string("..\0", 3)},
       {"auto-sync/groups/default"}, "auto-sync/groups/default", "P/private-game-content/mods",
       "auto-sync/groups/default/feather/mc_options_v2.txt", true, ""},
      {"member of a group with a drive", {"member", "C:g1"}, {"auto-sync/groups/default"},
       "auto-sync/groups/default", "P/private-game-content/mods",
       "auto-sync/groups/default/feather/mc_options_v2.txt", true, ""},
      {"none even beside a group folder", {"NONE", "g1"}, {"auto-sync/groups/g1", "P/private-game-content"},
       "P/.minecraft", "P/.minecraft/mods", "", false, "P/private-game-content/mods"},
      {"an unknown kind follows the group folder", {"solo", "g1"}, {"auto-sync/groups/g1"},
       "auto-sync/groups/g1", "P/private-game-content/mods", "auto-sync/groups/g1/feather/mc_options_v2.txt", true,
       ""},
      {"no membership", {"", ""}, {"auto-sync/groups/default"}, "P/.minecraft", "P/.minecraft/mods", "", false, ""},
      {"no membership, Dawn's options file present", {"", ""}, {"P/.minecraft/feather/mc_options_v2.txt"},
       "P/.minecraft", "P/.minecraft/mods", "P/.minecraft/feather/mc_options_v2.txt", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir data;
    // Turns the table's short form into a path under data: P/.minecraft becomes
    // profiles/p1/.minecraft, and auto-sync/groups/g1 stays as it is. rel is taken by value
    // because it is rewritten.
    auto at = [&](std::string rel) {
      if (rel.rfind("P/", 0) == 0) rel = "profiles/p1/" + rel.substr(2);
      return data.at(rel);
    };
    // The listed paths are made as folders, mc_options_v2.txt in the last row included, so that
    // row depends on the path existing and not on it being a regular file.
    for (const char* f : c.folders) ASSERT_TRUE(createDirs(at(f)));
    // Called after the folders are made, because the answer depends on what is on disk at that
    // moment.
    const dawnLayout l = dawnLayoutOf(data.path(), at("P/"), c.membership);
    EXPECT_EQ(l.GameDir, at(c.game));
    EXPECT_EQ(l.ModsDir, at(c.mods));
    EXPECT_EQ(l.OptionsFile, *c.options ? at(c.options) : "");
    EXPECT_EQ(l.Synced, c.synced);
    EXPECT_EQ(l.MirrorModsDir, *c.mirror ? at(c.mirror) : "");
  }
}

TEST_F(DawnTest, OffersFabricProfilesOfTheServersVersionWithTheirLayout) {
  folder("roaming/.dawn/auto-sync/groups/g1");
  // This folder gives the synced profile a second mods folder to keep in step, which is checked as
  // MirrorModsDirs below.
  folder("roaming/.dawn/profiles/b-synced/.minecraft");
  profile("b-synced", profileJSON("동기화", "1.21.1", "FABRIC", R"({"kind": "Member", "groupId": "g1"})"));
  // An empty name, so the folder name a-plain has to become the label. It is written after
  // b-synced but expected first, because targets follow the folder order.
  profile("a-plain", profileJSON("", "1.21.1", "fabric"));
  profile("c-quilt", profileJSON("퀼트", "1.21.1", "quilt"));
  profile("d-none", profileJSON("바닐라", "1.21.1", ""));
  profile("e-old", profileJSON("옛날", "1.20.1", "fabric"));
  // Broken JSON here and a folder without profile.json on the next line: both are passed over
  // without a target or a note.
  profile("f-broken", "{\"profile\": ");
  folder("roaming/.dawn/profiles/g-empty");

  const std::vector<Target> found = dawnLauncher().Detect(sampleManifest());
  struct Want {
    const char* label;
    const char* folder;
    bool disabled;
    const char* note;
  } want[] = {
      {"a-plain", "a-plain", false, ""},
      {"동기화", "b-synced", false, ""},
      {"퀼트", "c-quilt", true, "Quilt · 설치 불가"},
      {"바닐라", "d-none", true, "Fabric 없음 · 설치 불가"},
      {"옛날", "e-old", true, "마크 1.20.1 · 설치 불가"},
  };
  // Has to be fatal, since the loop below uses the same index for both lists.
  ASSERT_EQ(found.size(), std::size(want));
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(want[i].label);
    EXPECT_EQ(found[i].LauncherID, "dawn");
    EXPECT_EQ(found[i].LauncherName, "Dawn (구 Feather)");
    EXPECT_EQ(found[i].Label, want[i].label);
    EXPECT_EQ(found[i].Root, profileDir(want[i].folder));
    EXPECT_EQ(found[i].disabled(), want[i].disabled);
    EXPECT_EQ(found[i].Note, want[i].note);
  }
  // Without a membership the profile keeps its own game folder. Its OptionsFile stays empty
  // because no Dawn options file exists there, which stands for the options.txt of the game
  // folder.
  EXPECT_EQ(found[0].ModsDir, joinPath({profileDir("a-plain"), ".minecraft", "mods"}));
  EXPECT_EQ(found[0].OptionsFile, "");
  EXPECT_TRUE(found[0].MirrorModsDirs.empty());
  const std::string group = joinPath({root(), "auto-sync", "groups", "g1"});
  EXPECT_EQ(found[1].ModsDir, joinPath({profileDir("b-synced"), "private-game-content", "mods"}));
  EXPECT_EQ(found[1].OptionsFile, joinPath({group, "feather", "mc_options_v2.txt"}));
  EXPECT_EQ(found[1].MirrorModsDirs, (std::vector<std::string>{joinPath({profileDir("b-synced"), ".minecraft", "mods"})}));

  // A usable profile gets a line with its game and mods folders, and one more when there is a
  // mirror. A blocked profile gets one line with its version and loader, where an empty loader
  // reads as Fabric 없음. The Korean particle follows the ending of the word before it: 는 after 퀼트,
  // but 은 after 옛날.
  EXPECT_EQ(detectNotes,
            (std::vector<std::string>{
                "Dawn 의 [a-plain] 게임 폴더 " + joinPath({profileDir("a-plain"), ".minecraft"}) + " · 모드 폴더 " +
                    found[0].ModsDir,
                "Dawn 의 [동기화] 게임 폴더 " + group + " · 모드 폴더 " + found[1].ModsDir,
                "Dawn 의 [동기화] 다른 모드 폴더 " + found[1].MirrorModsDirs[0] + " 도 같이 맞춥니다",
                "Dawn의 [퀼트]는 마크 1.21.1 / quilt라 설치 불가로 표시합니다 (그대로 보존)",
                "Dawn의 [바닐라]는 마크 1.21.1 / Fabric 없음이라 설치 불가로 표시합니다 (그대로 보존)",
                "Dawn의 [옛날]은 마크 1.20.1 / fabric이라 설치 불가로 표시합니다 (그대로 보존)",
            }));
}

TEST_F(DawnTest, WithoutAUsableProfileTheGuideComesFirst) {
  profile("z-forge", profileJSON("forge", "1.21.1", "forge"));
  profile("a-old", profileJSON("old", "1.19.4", "fabric"));
  const std::vector<Target> found = dawnLauncher().Detect(sampleManifest());
  // Two blocked profiles and the guide, which comes before them here. The profiles follow their
  // folder names, a-old before z-forge, although the label forge would sort before old.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].Kind, TargetKind::Guide);
  EXPECT_EQ(found[0].LauncherID, "dawn");
  EXPECT_EQ(found[0].Root, root());
  EXPECT_EQ(found[1].Label, "old");
  EXPECT_EQ(found[2].Label, "forge");

  std::vector<std::unique_ptr<Launcher>> detectors;
  detectors.push_back(std::make_unique<dawnLauncher>());
  const std::vector<Target> all = DetectWith(detectors, sampleManifest());
  // The count stays at 3 because the notice takes the guide's place. Its note lists both profiles
  // in the same order with what blocks them: the version for old, the loader for forge.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].Kind, TargetKind::Notice);
  EXPECT_EQ(all[0].LauncherID, "dawn");
  EXPECT_EQ(all[0].Note, "있는 프로필: old (마크 1.19.4), forge (Forge)");
}

TEST_F(DawnTest, NoDataFolderNoTargets) {
  // Without a profiles folder this is not a data folder, so not even a guide is expected.
  folder("roaming/.dawn");
  EXPECT_TRUE(dawnLauncher().Detect(sampleManifest()).empty());
  EXPECT_TRUE(detectNotes.empty());
}

TEST_F(DawnTest, SetUpNeedsTheGameFolderAndMakesOnlyTheModsFolders) {
  folder("roaming/.dawn/profiles/p/.minecraft");
  // The group folder doesn't exist yet, but the layout can still be worked out. The missing game
  // folder matters only when setupDawn is called.
  const dawnLayout missing = dawnSyncedLayout(root(), profileDir("p"), "g1");
  const auto failed = setupDawn(missing);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text(),
            "Dawn 의 게임 폴더를 찾지 못했습니다.\nDawn 런처에서 이 프로필로 게임을 한 번 실행한 뒤 다시 시도해 주세요.\n(" +
                missing.GameDir + ")");
  // The game folder has to be checked before anything is created, or a failed setup would leave
  // folders behind that later look like real ones.
  EXPECT_FALSE(test::pathExists(missing.GameDir));
  EXPECT_FALSE(test::pathExists(missing.ModsDir)) << "nothing is made for a profile that can't be installed into";

  // Stands for Dawn having run the profile once, as the error message asks; the same group now
  // sets up.
  folder("roaming/.dawn/auto-sync/groups/g1");
  const dawnLayout synced = dawnSyncedLayout(root(), profileDir("p"), "g1");
  const auto game = setupDawn(synced);
  ASSERT_TRUE(game) << game.error().text();
  EXPECT_EQ(game.value(), synced.GameDir);
  EXPECT_TRUE(isDir(synced.ModsDir));
  // There is a mirror because the profile's .minecraft was made at the start. Setup creates the
  // mods folder inside it as well as the one in private-game-content.
  EXPECT_TRUE(isDir(synced.MirrorModsDir));
}

TEST_F(DawnTest, ATargetsSetUpUsesItsLayout) {
  folder("roaming/.dawn/profiles/p/.minecraft");
  // The kind none without a group leads to the profile's own .minecraft. That folder is made
  // beforehand, because Setup would fail without it.
  profile("p", profileJSON("p", "1.21.1", "fabric", R"({"kind": "none"})"));
  const auto found = dawnLauncher().Detect(sampleManifest());
  ASSERT_EQ(found.size(), 1u);
  const auto game = found[0].Setup(sampleManifest());
  ASSERT_TRUE(game) << game.error().text();
  EXPECT_EQ(game.value(), joinPath({profileDir("p"), ".minecraft"}));
  EXPECT_TRUE(isDir(found[0].ModsDir));
}

}  // namespace
}  // namespace tavoro
