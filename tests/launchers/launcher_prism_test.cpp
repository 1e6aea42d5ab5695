/*
 * Builds launcher data folders in a temporary directory and checks which instances prismLauncher
 * offers and what choosing one writes to disk. The helpers for component lists, game folders and
 * settings values are first tested alone; PrismTest then runs them together. Its environment
 * variables lead the launcher to the temporary folder, and a loopback server takes the place of
 * the Fabric service. A typical test writes an instance, calls Detect for the targets and runs
 * Setup on one of them. Where Setup has to add Fabric, serveFabric must come first, or the service
 * answers 404.
 */
#include "launchers/launcher_prism.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "base/paths.h"
#include "base/strutil.h"
#include "base/temp_names.h"
#include "loopback_server.h"
#include "sample_manifest.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

// The path ends in the Minecraft and loader versions that Setup asks for with the sample manifest.
// The same pair appears in kFabric and kNewPack, so a change of version has to reach all of them.
constexpr const char* kProfilePath = "/v2/versions/loader/1.21.1/0.16.10/profile/json";

// Shaped like the lists the launchers write: cached members, LWJGL first and dependency-only, Minecraft second.
constexpr const char* kVanillaPack = R"({
    "components": [
        {
            "cachedName": "LWJGL 3",
            "cachedVersion": "3.3.3",
            "cachedVolatile": true,
            "dependencyOnly": true,
            "uid": "org.lwjgl3",
            "version": "3.3.3"
        },
        {
            "cachedName": "Minecraft",
            "cachedRequires": [{"suggests": "3.3.3", "uid": "org.lwjgl3"}],
            "cachedVersion": "1.21.1",
            "important": true,
            "uid": "net.minecraft",
            "version": "1.21.1"
        }
    ],
    "formatVersion": 1
})";

// A pack with `version` for Minecraft and the components given after it (JSON objects joined with commas).
std::string pack(const std::string& version, const std::string& more = "") {
  // The separating comma is added only when more components follow; otherwise the list would end
  // in a comma and be invalid JSON. Since they come after Minecraft, a second net.minecraft passed
  // here is the later one and wins.
  return R"({"formatVersion": 1, "components": [{"uid": "org.lwjgl3", "version": "3.3.3", "dependencyOnly": true},
    {"uid": "net.minecraft", "version": ")" +
         version + "\"}" + (more.empty() ? "" : ", " + more) + "]}";
}
constexpr const char* kIntermediary =
    R"({"cachedName": "Intermediary Mappings", "cachedVolatile": true, "dependencyOnly": true,
        "uid": "net.fabricmc.intermediary", "version": "1.21.1"})";
constexpr const char* kFabric = R"({"cachedName": "Fabric Loader", "uid": "net.fabricmc.fabric-loader",
                                    "version": "0.16.10"})";

using test::sampleManifest;

// A uid that is not text is passed over, but a component that is not an object makes the whole
// list unusable. When ok is false, the expected version is empty too, so no half-read result is
// left. Only one foreign uid is reported, the last in the list.
TEST(InspectPack, ReadsVersionFabricAndForeignLoaders) {
  struct Case {
    const char* name;
    std::string text;
    const char* minecraft;
    bool fabric;
    const char* foreign;
    bool ok;
  } cases[] = {
      {"launcher's own vanilla pack", kVanillaPack, "1.21.1", false, "", true},
      {"fabric with intermediary", pack("1.21.1", std::string(kIntermediary) + ", " + kFabric), "1.21.1", true, "",
       true},
      {"forge", pack("1.20.1", R"({"uid": "net.minecraftforge", "version": "47.2.0"})"), "1.20.1", false,
       "net.minecraftforge", true},
      {"neoforge", pack("1.21.1", R"({"uid": "net.neoforged", "version": "21.1.1"})"), "1.21.1", false, "net.neoforged",
       true},
      {"the last foreign loader wins",
       pack("1.21.1", R"({"uid": "org.quiltmc.quilt-loader"}, {"uid": "com.mumfrey.liteloader"})"), "1.21.1", false,
       "com.mumfrey.liteloader", true},
      {"the last minecraft wins", pack("1.20.1", R"({"uid": "net.minecraft", "version": "1.21.1"})"), "1.21.1", false,
       "", true},
      {"member names in other letter case", R"({"FormatVersion": 1, "Components": [{"uid": "net.minecraft",
       "version": "1.21.1"}]})",
       "1.21.1", false, "", true},
      {"a uid that is no text is no component", pack("1.21.1", R"({"uid": 7}, {"uid": ["net.minecraftforge"]})"),
       "1.21.1", false, "", true},
      {"minecraft without a version", R"({"components": [{"uid": "net.minecraft"}]})", "", false, "", false},
      {"minecraft with a numeric version", R"({"components": [{"uid": "net.minecraft", "version": 1.21}]})", "", false,
       "", false},
      {"no minecraft", R"({"formatVersion": 1, "components": [{"uid": "org.lwjgl3", "version": "3.3.3"}]})", "", false,
       "", false},
      {"components not a list", R"({"formatVersion": 1, "components": {"uid": "net.minecraft"}})", "", false, "",
       false},
      {"a component that is no object", pack("1.21.1", R"("net.fabricmc.fabric-loader")"), "", false, "", false},
      {"not JSON", "{\"formatVersion\": 1, \"components\": [", "", false, "", false},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const packInfo info = inspectPack(dir.write("mmc-pack.json", c.text));
    EXPECT_EQ(info.minecraft, c.minecraft);
    EXPECT_EQ(info.hasFabric, c.fabric);
    EXPECT_EQ(info.foreignUID, c.foreign);
    EXPECT_EQ(info.ok, c.ok);
  }
  EXPECT_FALSE(inspectPack(dir.at("missing/mmc-pack.json")).ok);
}

// The result is minecraft unless .minecraft is the only one of the two that exists as a folder.
// This also settles where the game folder goes in an instance that has neither.
TEST(GameDirOf, PlaysWhereTheLauncherRunsTheGame) {
  struct Case {
    const char* name;
    std::vector<const char*> folders;
    const char* files;  // a file named so, instead of a folder
    const char* game;
  } cases[] = {
      {"neither", {}, nullptr, "minecraft"},
      {"only .minecraft", {".minecraft"}, nullptr, ".minecraft"},
      {"only minecraft", {"minecraft"}, nullptr, "minecraft"},
      {"both: the launcher uses minecraft", {".minecraft", "minecraft"}, nullptr, "minecraft"},
      {".minecraft is a file", {}, ".minecraft", "minecraft"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs an empty instance folder, or folders made for earlier rows would change the
    // answer.
    test::TempDir dir;
    for (const char* f : c.folders) ASSERT_TRUE(createDirs(dir.at(f)));
    if (c.files) dir.write(c.files, "");
    EXPECT_EQ(gameDirOf(dir.path()), dir.at(c.game));
  }
}

// A player's roaming and local folders (the local one unset unless a test sets it) and a Fabric service on
// loopback that knows nothing until a test serves the pair.
class PrismTest : public testing::Test {
 protected:
  // detectNotes lives outside the fixture and outlasts a test, so it is emptied on both sides:
  // notes from elsewhere do not get in and these do not leak out.
  void SetUp() override { detectNotes.clear(); }
  void TearDown() override { detectNotes.clear(); }

  std::string dataDir() const { return dir.at("roaming/PrismLauncher"); }
  std::string instanceDir(const std::string& name) const { return joinPath({dataDir(), "instances", name}); }
  std::string instance(const std::string& name, const std::string& packText) const {
    return dir.write("roaming/PrismLauncher/instances/" + name + "/mmc-pack.json", packText);
  }
  void serveFabric() { fabric.serve(kProfilePath, R"({"id": "fabric-loader-0.16.10-1.21.1"})"); }
  // The result refers into the vector passed in. Calling Setup on it within the same statement as
  // Detect works, because the temporary vector lives to the end of that statement; to keep a
  // target longer, copy it or store the vector first.
  const Target& only(const std::vector<Target>& targets, const std::string& label) {
    for (const auto& t : targets)
      if (t.Label == label) return t;
    ADD_FAILURE() << "no target " << label;
    // ADD_FAILURE does not leave the function, so something must still be returned. The static
    // object keeps the reference valid after the call.
    static const Target none;
    return none;
  }

  // Members are built in the order declared, and that order matters: the environment variables use
  // dir, and launcher takes its service address from fabric, so both sources must come before
  // their users.
  test::TempDir dir;
  test::ScopedEnv appData{"APPDATA", dir.at("roaming")};
  // Unset so that a local folder on the machine running the tests cannot add entries of its own.
  test::ScopedEnv localAppData{"LOCALAPPDATA", std::nullopt};
  test::LoopbackServer fabric;
  prismLauncher launcher{"prism", "Prism Launcher", "PrismLauncher", "prismlauncher.cfg", fabric.url("")};
  // Each test gets its own manifest, so changing ProfileName in one does not affect the others.
  Manifest m = sampleManifest();
};

// Turns each target into one line, so a failed comparison shows the whole list at once. A usable
// target has an empty note, which is why the expected lines end in " | ".
std::vector<std::string> rows(const std::vector<Target>& targets) {
  std::vector<std::string> out;
  for (const auto& t : targets)
    out.push_back(t.LauncherID + " | " + t.Label + " | " + t.Note + (t.disabled() ? " | disabled" : ""));
  return out;
}

TEST_F(PrismTest, OffersMatchingInstancesInByteOrderAndBlocksTheOthers) {
  instance("b-vanilla", kVanillaPack);
  instance("B-fabric", pack("1.21.1", std::string(kIntermediary) + ", " + kFabric));
  // This instance has the right Minecraft version, so its row below names just the loader, while
  // the NeoForge one differs in both and names both.
  instance("가-forge", pack("1.21.1", R"({"uid": "net.minecraftforge", "version": "52.0.1"})"));
  instance("old-fabric", pack("1.20.1", std::string(kIntermediary) + ", " + kFabric));
  instance("old-vanilla", pack("1.20.1"));
  instance("a-neoforge", pack("1.20.1", R"({"uid": "net.neoforged", "version": "20.4.1"})"));
  // Not instances: no list, a list without Minecraft, a broken list, a loose file.
  ASSERT_TRUE(createDirs(instanceDir("empty")));
  instance("no-minecraft", R"({"formatVersion": 1, "components": [{"uid": "org.lwjgl3"}]})");
  instance("broken", "{\"components\": [");
  dir.write("roaming/PrismLauncher/instances/instgroups.json", R"({"formatVersion": "1", "groups": {}})");
  // An instance is labelled by the name in its settings, in both forms the launchers write (still in the order
  // of its folder name); without a name, by its folder name.
  dir.write("roaming/PrismLauncher/instances/b-vanilla/instance.cfg",
            "[General]\nConfigVersion=1.2\nInstanceType=OneSix\nname=My vanilla\niconKey=grass\n");
  dir.write("roaming/PrismLauncher/instances/B-fabric/instance.cfg", "InstanceType=OneSix\nname=Fabric world\n");
  dir.write("roaming/PrismLauncher/instances/old-fabric/instance.cfg", "InstanceType=OneSix\nname=\n");
  dir.write("roaming/PrismLauncher/instances/a-neoforge/instance.cfg", "[General]\nname=\"네오, 포지\"\n");

  const auto targets = launcher.Detect(m);
  // Usable instances come first, then the create-new entry, then the blocked ones. Within a group
  // the folder name decides by bytes: "B-fabric" precedes "b-vanilla" because capitals have lower
  // values, and 가-forge comes last because its UTF-8 bytes lie above ASCII. The instance labelled
  // 네오, 포지 leads the blocked group because its folder is a-neoforge.
  EXPECT_EQ(rows(targets), (std::vector<std::string>{
                               "prism | Fabric world | ",
                               "prism | My vanilla | ",
                               "prism | 새로 만들기 (Tavoro 1.21.1) | ",
                               "prism | 네오, 포지 | 마크 1.20.1 · NeoForge · 설치 불가 | disabled",
                               "prism | old-fabric | 마크 1.20.1 · 설치 불가 | disabled",
                               "prism | old-vanilla | 마크 1.20.1 · Fabric 없음 · 설치 불가 | disabled",
                               "prism | 가-forge | Forge · 설치 불가 | disabled",
                           }));
  // One note for each blocked instance, in the order of the rows. Unlike the rows, a note gives
  // the Minecraft version even when it matches. The Korean particle follows the last sound of the
  // word before it, so old-fabric takes 은 and old-vanilla takes 는.
  EXPECT_EQ(
      detectNotes,
      (std::vector<std::string>{
          "Prism Launcher의 [네오, 포지]는 마크 1.20.1 / net.neoforged라 설치 불가로 표시합니다 (그대로 보존)",
          "Prism Launcher의 [old-fabric]은 마크 1.20.1이라 설치 불가로 표시합니다 (그대로 보존)",
          "Prism Launcher의 [old-vanilla]는 마크 1.20.1 / Fabric 없음이라 설치 불가로 표시합니다 (그대로 보존)",
          "Prism Launcher의 [가-forge]는 마크 1.21.1 / net.minecraftforge라 설치 불가로 표시합니다 (그대로 보존)",
      }));
  // For an existing instance Root is its own folder; for the create-new entry it is the data
  // folder, since the instance does not exist yet.
  EXPECT_EQ(only(targets, "My vanilla").Root, instanceDir("b-vanilla"));
  EXPECT_EQ(only(targets, "새로 만들기 (Tavoro 1.21.1)").Root, dataDir());
  for (const auto& t : targets) EXPECT_EQ(t.CreatesNew, t.Label == "새로 만들기 (Tavoro 1.21.1)") << t.Label;
  EXPECT_EQ(only(targets, "old-vanilla").LauncherName, "Prism Launcher");
}

// A value as the launchers write it into a settings file: backslashes (Windows paths) doubled.
std::string cfgEscaped(const std::string& value) {
  std::string out;
  // Both branches are built as std::string, so the conditional has a single type that can be
  // appended.
  for (char c : value) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out;
}

// The rows with escapes use raw strings, so the backslashes reach cfgSetting as written. A \x
// escape here carries one UTF-16 unit in four hex digits, and a character beyond 0xFFFF needs two:
// d83d and de00 give 0x10000 + 0x3d * 0x400 + 0x200 = 0x1F600. Half a pair on its own becomes the
// replacement character, and reading goes on after it.
TEST(CfgSetting, ReadsTopLevelKeysInBothFormsTheLaunchersWrite) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> want;
  } cases[] = {
      {"plain line", "InstanceType=OneSix\nname=타보로 서버\n", "타보로 서버"},
      {"Windows line ends, blanks", "name =  Tavoro  \r\nx=1\r\n", "Tavoro"},
      {"key case ignored, last line wins", "NAME=first\nname=second\n", "second"},
      {"Qt section", "[General]\nConfigVersion=1.2\nname=Prism\n", "Prism"},
      {"other section", "[General]\nx=1\n[Other]\nname=no\n", std::nullopt},
      {"comments", "# name=no\n; name=no\n", std::nullopt},
      {"quoted", "name=\"a, b; c=d\"\n", "a, b; c=d"},
      {"escapes", R"(name=C:\\Games\\new\#1\ttab)", "C:\\Games\\new#1\ttab"},
      {"Qt 5 hex escapes", R"(name=\xd0c0\xbcf4\xb85c 1)", "타보로 1"},
      {"surrogate pair", R"(name=\xd83d\xde00)", "😀"},
      {"lone surrogate", R"(name=\xd83d!)", "\uFFFD!"},
      {"missing", "InstanceType=OneSix\n", std::nullopt},
      {"empty", "name=\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The comparison tells a missing key, std::nullopt, from a key with nothing after the equals
    // sign, an empty string.
    EXPECT_EQ(cfgSetting(c.text, "name"), c.want);
  }
}

TEST_F(PrismTest, InstancesFolderFromTheLaunchersSettings) {
  struct Case {
    const char* name;
    std::string cfg;  // the launcher's settings file; "-" for none
    std::string want;
  } cases[] = {
      {"no settings file", "-", joinPath({dataDir(), "instances"})},
      {"no key", "[General]\nLanguage=ko_KR\n", joinPath({dataDir(), "instances"})},
      {"empty value", "InstanceDir=\n", joinPath({dataDir(), "instances"})},
      {"relative", "[General]\nInstanceDir=moved/인스턴스\n", joinPath({dataDir(), "moved", "인스턴스"})},
      {"absolute", "InstanceDir=" + cfgEscaped(dir.at("elsewhere/instances")) + "\n", dir.at("elsewhere/instances")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string cfg = joinPath({dataDir(), "prismlauncher.cfg"});
    // Removing a file that is not there returns false instead of throwing, so the first row works
    // although no settings file was ever written.
    if (c.cfg == "-") std::filesystem::remove(fsPath(cfg));
    else dir.write("roaming/PrismLauncher/prismlauncher.cfg", c.cfg);
    EXPECT_EQ(launcher.instancesDir(dataDir()), c.want);
  }
  // Another launcher of the family reads its own file.
  prismLauncher multimc{"multimc", "MultiMC", "PrismLauncher", "multimc.cfg", fabric.url("")};
  // The last row left an InstanceDir in prismlauncher.cfg. MultiMC shares the data folder here but
  // looks for multimc.cfg, so it still gets the default folder.
  EXPECT_EQ(multimc.instancesDir(dataDir()), joinPath({dataDir(), "instances"}));
}

TEST_F(PrismTest, InstancesAreFoundAndCreatedInTheMovedFolder) {
  serveFabric();
  const std::string moved = dir.at("D/게임/인스턴스");
  dir.write("roaming/PrismLauncher/prismlauncher.cfg",
            "[General]\nConfigVersion=1.2\nInstanceDir=" + cfgEscaped(moved) + "\n");
  // Lies in the default folder, which no longer counts once InstanceDir points elsewhere, so it
  // must not show up among the rows.
  dir.write("roaming/PrismLauncher/instances/left behind/mmc-pack.json", kVanillaPack);
  dir.write("D/게임/인스턴스/moved one/mmc-pack.json", kVanillaPack);

  const auto targets = launcher.Detect(m);
  EXPECT_EQ(rows(targets),
            (std::vector<std::string>{"prism | moved one | ", "prism | 새로 만들기 (Tavoro 1.21.1) | "}));
  EXPECT_EQ(only(targets, "moved one").Root, joinPath({moved, "moved one"}));

  auto game = only(targets, "새로 만들기 (Tavoro 1.21.1)").Setup(m);
  ASSERT_TRUE(game) << game.error().text();
  EXPECT_EQ(game.value(), joinPath({moved, "Tavoro 1.21.1", "minecraft"}));
  EXPECT_TRUE(exists(joinPath({moved, "Tavoro 1.21.1", "mmc-pack.json"})));
  // Setup has to resolve the moved folder just as Detect did; had it used the default one, the new
  // instance would lie here, out of the launcher's sight.
  EXPECT_FALSE(exists(instanceDir("Tavoro 1.21.1")));
}

TEST_F(PrismTest, EachDataFolderWithInstancesContributesItsOwnEntries) {
  // Overrides the fixture's unset variable for the rest of this test, so there are two data
  // folders to search, the roaming one first.
  test::ScopedEnv local{"LOCALAPPDATA", dir.at("local")};
  EXPECT_EQ(prismDirs("PrismLauncher"), (std::vector<std::string>{dataDir(), dir.at("local/PrismLauncher")}));
  EXPECT_TRUE(launcher.Detect(m).empty()) << "no data folders yet";

  // This data folder exists but has no instances folder inside, so it must add no entry, not even
  // the create-new one.
  ASSERT_TRUE(createDirs(dataDir()));
  ASSERT_TRUE(createDirs(dir.at("local/PrismLauncher/instances")));
  auto targets = launcher.Detect(m);
  EXPECT_EQ(rows(targets), (std::vector<std::string>{"prism | 새로 만들기 (Tavoro 1.21.1) | "}))
      << "a folder without instances gives nothing, an empty one the create-new entry";
  EXPECT_EQ(targets.at(0).Root, dir.at("local/PrismLauncher"));

  instance("roaming one", kVanillaPack);
  dir.write("local/PrismLauncher/instances/local one/mmc-pack.json", kVanillaPack);
  dir.write("local/PrismLauncher/instances/local old/mmc-pack.json", pack("1.19.4"));
  targets = launcher.Detect(m);
  // Each data folder lists its usable instances followed by its own create-new entry, and the
  // blocked instance comes after both folders.
  EXPECT_EQ(rows(targets), (std::vector<std::string>{
                               "prism | roaming one | ",
                               "prism | 새로 만들기 (Tavoro 1.21.1) | ",
                               "prism | local one | ",
                               "prism | 새로 만들기 (Tavoro 1.21.1) | ",
                               "prism | local old | 마크 1.19.4 · Fabric 없음 · 설치 불가 | disabled",
                           }));
  // Both create-new entries carry the same label, so only() would return the first one each time;
  // they are told apart by position.
  EXPECT_EQ(targets.at(1).Root, dataDir());
  EXPECT_EQ(targets.at(3).Root, dir.at("local/PrismLauncher"));

  test::ScopedEnv same{"LOCALAPPDATA", dir.at("roaming")};
  // With both variables naming the same folder, the two rows are "roaming one" and a single
  // create-new entry; reading the folder twice would give four.
  EXPECT_EQ(launcher.Detect(m).size(), 2u) << "one folder named twice is read once";
}

TEST_F(PrismTest, ChoosingAnInstanceWithoutFabricAddsItAndKeepsEveryComponent) {
  serveFabric();
  // The list has the intermediary mappings but no loader, so it counts as an instance without
  // Fabric. The extra member "pinned" is there to show what the rewrite drops.
  const std::string packPath =
      instance("vanilla", R"({"formatVersion": 1, "pinned": true, "components": [)" + std::string(kIntermediary) +
                              R"(, {"uid": "net.minecraft", "version": "1.21.1", "cachedName": "마인크래프트",
                              "cachedRequires": [{"uid": "org.lwjgl3", "suggests": "3.3.3"}], "important": true}]})");
  // With .minecraft as the only game folder, Setup must put mods there and not start a second
  // folder named minecraft.
  ASSERT_TRUE(createDirs(joinPath({instanceDir("vanilla"), ".minecraft"})));

  auto game = only(launcher.Detect(m), "vanilla").Setup(m);
  ASSERT_TRUE(game) << game.error().text();
  EXPECT_EQ(game.value(), joinPath({instanceDir("vanilla"), ".minecraft"}));
  EXPECT_TRUE(isDir(joinPath({game.value(), "mods"})));
  // The temporary name next to the list must be gone once the new list is in place.
  EXPECT_FALSE(exists(runTempPath(packPath, ".tmp")));
  // Four blanks, formatVersion first, each component's members sorted, the nested ones as they were; members
  // beside the two the launcher needs are not carried over.
  EXPECT_EQ(test::readFile(packPath), R"({
    "formatVersion": 1,
    "components": [
        {
            "cachedName": "Intermediary Mappings",
            "cachedVolatile": true,
            "dependencyOnly": true,
            "uid": "net.fabricmc.intermediary",
            "version": "1.21.1"
        },
        {
            "cachedName": "마인크래프트",
            "cachedRequires": [
                {
                    "uid": "org.lwjgl3",
                    "suggests": "3.3.3"
                }
            ],
            "important": true,
            "uid": "net.minecraft",
            "version": "1.21.1"
        },
        {
            "uid": "net.fabricmc.fabric-loader",
            "version": "0.16.10"
        }
    ]
})");
  const packInfo info = inspectPack(packPath);
  EXPECT_TRUE(info.ok && info.hasFabric);

  const std::string written = test::readFile(packPath);
  // A different loader version is passed on purpose: if the call added or updated anything, 0.17.0
  // would appear in the file.
  ASSERT_TRUE(addFabricToPack(packPath, "0.17.0"));
  EXPECT_EQ(test::readFile(packPath), written) << "a list with Fabric is left alone";
}

TEST_F(PrismTest, ChoosingAnInstanceWithFabricTouchesNeitherListNorService) {
  const std::string text = pack("1.21.1", std::string(kIntermediary) + ", " + kFabric);
  const std::string packPath = instance("fabric", text);

  auto game = only(launcher.Detect(m), "fabric").Setup(m);
  ASSERT_TRUE(game) << game.error().text();
  EXPECT_EQ(game.value(), joinPath({instanceDir("fabric"), "minecraft"}));
  EXPECT_TRUE(isDir(joinPath({game.value(), "mods"})));
  // The text from pack() is not laid out the way a rewritten list is, so even a rewrite with the
  // same content would fail this comparison.
  EXPECT_EQ(test::readFile(packPath), text);
  // serveFabric is not called in this test. An instance that already has Fabric must therefore be
  // set up without asking the service at all.
  EXPECT_TRUE(fabric.requests().empty());
}

TEST_F(PrismTest, AnUnknownFabricPairWritesNothing) {
  const std::string packPath = instance("vanilla", kVanillaPack);
  const auto targets = launcher.Detect(m);  // nothing served: the service answers 404
  const std::string expected = "이 마크 버전(1.21.1)에 맞는 실행 환경을 찾지 못했습니다.\n관리자에게 알려 주세요.";

  // Both ways into Setup are tried, adding Fabric to an existing list and creating an instance,
  // and both must give the same message.
  for (const char* label : {"vanilla", "새로 만들기 (Tavoro 1.21.1)"}) {
    SCOPED_TRACE(label);
    auto game = only(targets, label).Setup(m);
    ASSERT_FALSE(game);
    EXPECT_EQ(game.error().text(), expected);
  }
  EXPECT_EQ(test::readFile(packPath), kVanillaPack);
  // The service has to be asked before anything is created. If the folders came first, a failed
  // choice would leave an empty game folder or a half-made instance behind.
  EXPECT_FALSE(exists(joinPath({instanceDir("vanilla"), "minecraft"})));
  EXPECT_FALSE(exists(instanceDir("Tavoro 1.21.1")));
  // Two choices make two requests in total, although both ask for the same pair.
  EXPECT_EQ(fabric.requests().size(), 2u);
}

TEST(AddFabricToPack, UnreadableOrInvalidListsFailWithTheirCause) {
  test::TempDir dir;
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file at all
    const char* prefix;
  } cases[] = {
      {"missing", nullptr, "게임 설정을 읽지 못했습니다. (open "},
      {"not JSON", "{\"components\": [", "게임 설정이 올바르지 않습니다. (parse error"},
      {"top level not an object", "[]", "게임 설정이 올바르지 않습니다. (top level"},
      {"formatVersion of the wrong type", R"({"formatVersion": "1", "components": []})",
       "게임 설정이 올바르지 않습니다. (formatVersion"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row has a folder named after it, so no list from another row can be read by mistake.
    // For the "missing" row not even the folder is created.
    const std::string path = dir.at(std::string(c.name) + "/mmc-pack.json");
    if (c.text) dir.write(std::string(c.name) + "/mmc-pack.json", c.text);
    auto added = addFabricToPack(path, "0.16.10");
    ASSERT_FALSE(added);
    // rfind with position 0 can match only at the start, so this tests for a prefix. The rest of
    // the message carries the detail of the cause and is left open.
    EXPECT_EQ(added.error().text().rfind(c.prefix, 0), 0u) << added.error().text();
    // After a failure the list must be as it was, byte for byte. test::readFile gives "<missing>"
    // for a file that does not exist, so the first row also proves that none was created.
    EXPECT_EQ(test::readFile(path), c.text ? c.text : "<missing>");
    EXPECT_FALSE(exists(runTempPath(path, ".tmp")));
  }
}

// The exact text of a newly made list, including the indentation and the lack of a final line
// break. It names just Minecraft and the loader, with neither LWJGL nor the intermediary mappings.
constexpr const char* kNewPack = R"({
    "formatVersion": 1,
    "components": [
        {
            "important": true,
            "uid": "net.minecraft",
            "version": "1.21.1"
        },
        {
            "uid": "net.fabricmc.fabric-loader",
            "version": "0.16.10"
        }
    ]
})";

TEST_F(PrismTest, CreateNewMakesTheInstanceAndRewritesOnlyItsListTheSecondTime) {
  serveFabric();
  // Detect offers the create-new entry only for a data folder that has an instances folder, so it
  // must exist before the next line.
  ASSERT_TRUE(createDirs(joinPath({dataDir(), "instances"})));
  // Copied out of the list, which ends with this statement, because the same target is set up
  // twice below.
  const Target create = only(launcher.Detect(m), "새로 만들기 (Tavoro 1.21.1)");
  const std::string inst = instanceDir("Tavoro 1.21.1");
  const std::string cfg = joinPath({inst, "instance.cfg"});

  auto game = create.Setup(m);
  ASSERT_TRUE(game) << game.error().text();
  EXPECT_EQ(game.value(), joinPath({inst, "minecraft"}));
  EXPECT_TRUE(isDir(joinPath({game.value(), "mods"})));
  EXPECT_EQ(test::readFile(joinPath({inst, "mmc-pack.json"})), kNewPack);
  EXPECT_EQ(newPackText("1.21.1", "0.16.10"), kNewPack);
  EXPECT_EQ(test::readFile(cfg), "InstanceType=OneSix\nname=Tavoro 1.21.1\n");

  // The launcher has since rewritten both files its own way.
  dir.write("roaming/PrismLauncher/instances/Tavoro 1.21.1/mmc-pack.json", kVanillaPack);
  // Holds settings beyond the two that Setup writes, so replacing the file would lose the player's
  // memory setting and icon.
  const std::string playerCfg =
      "[General]\nConfigVersion=1.2\nInstanceType=OneSix\nname=Tavoro 1.21.1\n"
      "iconKey=default\nJvmArgs=-Xmx4G\n";
  dir.write("roaming/PrismLauncher/instances/Tavoro 1.21.1/instance.cfg", playerCfg);
  game = create.Setup(m);
  ASSERT_TRUE(game) << game.error().text();
  // The second run puts the list back to Minecraft and Fabric, replacing the vanilla one, but
  // leaves the existing instance.cfg as it is.
  EXPECT_EQ(test::readFile(joinPath({inst, "mmc-pack.json"})), kNewPack);
  EXPECT_EQ(test::readFile(cfg), playerCfg);

  // The created instance is found as a usable instance with Fabric on the next run.
  EXPECT_EQ(rows(launcher.Detect(m)),
            (std::vector<std::string>{"prism | Tavoro 1.21.1 | ", "prism | 새로 만들기 (Tavoro 1.21.1) | "}));
}

TEST_F(PrismTest, CreateNewKeepsTheProfileNameInsideItsFolder) {
  serveFabric();
  // Used as a path, this name would climb out of the instances folder. Each slash and the colon
  // becomes an underscore, giving the single folder name .._타보로_서버_1, while instance.cfg keeps the
  // name as the profile has it.
  m.ProfileName = "../타보로/서버:1";
  // Called without Detect and with no instances folder made beforehand, so createNew has to create
  // the folders above the instance as well.
  auto game = launcher.createNew(dataDir(), m);
  ASSERT_TRUE(game) << game.error().text();
  const std::string inst = instanceDir(".._타보로_서버_1");
  EXPECT_EQ(game.value(), joinPath({inst, "minecraft"}));
  EXPECT_EQ(test::readFile(joinPath({inst, "instance.cfg"})), "InstanceType=OneSix\nname=../타보로/서버:1\n");
}

// The launcher's reading of an instance.cfg without a ConfigVersion line: an unescaped '#' ends the line (the
// first '#' of the line is where it is cut), key and value are trimmed, a backslash takes the next character
// ("\\n" and "\\t" stand for a line break and a tab), and a value holding ';', '=' or ',' loses one pair of
// enclosing quotes.
std::map<std::string, std::string> readAsPrismDoes(const std::string& text) {
  std::map<std::string, std::string> values;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // On a last line without a line break, end is the size of the text, so start moves past it and
    // the loop stops.
    start = end + 1;
    for (std::size_t at = line.find('#', 1); at != std::string::npos; at = line.find('#', at + 1))
      if (line[at - 1] != '\\') {
        line = line.substr(0, line.find('#'));
        break;
      }
    // The first equals sign separates key and value, so later ones stay part of the value.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string raw = trim(line.substr(eq + 1));
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '\\') {
        value += raw[i];
        continue;
      }
      if (++i == raw.size()) break;
      value += raw[i] == 'n' ? '\n' : raw[i] == 't' ? '\t' : raw[i];
    }
    // The quotes are looked at after the escapes are resolved, so escaped quotes are lost as well:
    // \"a, b\" first becomes "a, b" and then a, b. A quoted value without one of the three
    // characters keeps its quotes.
    if (value.find_first_of(";=,") != std::string::npos && value.size() >= 2 && value.front() == '"' &&
        value.back() == '"')
      value = value.substr(1, value.size() - 2);
    values[trim(line.substr(0, eq))] = value;
  }
  return values;
}

TEST_F(PrismTest, CreateNewWritesANameTheLauncherReadsAsWritten) {
  serveFabric();
  // Each name meets at least one rule of readAsPrismDoes: a # within or at the start, a backslash
  // at the end, separators, and quotes with and without a comma. The last one is, as characters, a
  // backslash, #, two backslashes and n, which must not turn into a line break.
  const char* const names[] = {
      "타보로 #1 \\ 팩", "#첫 서버", "끝에 백슬래시\\", "a;b=c \"d\"", "\"따옴표, 그대로\"", "\"인용\"", "\\#\\\\n",
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    m.ProfileName = name;
    auto game = launcher.createNew(dataDir(), m);
    ASSERT_TRUE(game) << game.error().text();
    // The instance folder is taken from the game folder's parent, so the test need not know how
    // each name is changed for the file system.
    const std::string cfg = test::readFile(joinPath({parentDir(game.value()), "instance.cfg"}));
    const auto values = readAsPrismDoes(cfg);
    // Exactly two keys must come back; a name that spilled onto another line or broke a key would
    // change the count.
    EXPECT_EQ(values.size(), 2u) << cfg;
    EXPECT_EQ(values.count("InstanceType") ? values.at("InstanceType") : "", "OneSix") << cfg;
    // The count is checked first because at() throws for a missing key, which would end the test
    // without showing the file's text.
    EXPECT_EQ(values.count("name") ? values.at("name") : "", name) << cfg;
  }
}

TEST_F(PrismTest, CreateNewKeepsTheProfileNameOnItsSettingsLine) {
  serveFabric();
  // Written unchanged, the line break would turn the second half into a setting of its own. Each
  // of the two characters is replaced separately, so the folder name gets two underscores and the
  // name line two blanks, and the equals sign stays in both.
  m.ProfileName = "Tavoro\r\nPreLaunchCommand=calc.exe";
  auto game = launcher.createNew(dataDir(), m);
  ASSERT_TRUE(game) << game.error().text();
  EXPECT_EQ(test::readFile(joinPath({instanceDir("Tavoro__PreLaunchCommand=calc.exe"), "instance.cfg"})),
            "InstanceType=OneSix\nname=Tavoro  PreLaunchCommand=calc.exe\n");
}

}  // namespace
}  // namespace tavoro
