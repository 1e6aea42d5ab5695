/*
 * Checks how the targets that detectors find are merged into one list, how blocked profiles and
 * missing-profile notices are worded, and how folder names and paths are formed. The DetectAll
 * tests build targets with small helpers, wrap them in fake detectors and send them through
 * DetectWith with the sample manifest, then reduce the result to identifiers and labels to compare
 * order. The LauncherNotice and BlockedTarget tests skip that merge and call the library functions
 * directly. The folder tests work in a temporary directory and with scoped environment variables,
 * so the machine's own folders play no part. Korean texts are spelled out here, so a change of
 * wording in the library has to be repeated in this file.
 */
#include "launchers/launcher.h"

#include <gtest/gtest.h>

#include "base/paths.h"
#include "base/strutil.h"
#include "launchers/folders.h"
#include "launchers/guides.h"
#include "sample_manifest.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

// A detector that returns what the test gives it.
class FakeLauncher : public Launcher {
 public:
  explicit FakeLauncher(std::vector<Target> targets) : targets_(std::move(targets)) {}
  // Returns a copy and ignores the manifest, so asking twice gives the same list.
  std::vector<Target> Detect(const Manifest&) override { return targets_; }
  std::string DisplayName() const override { return "fake"; }
  std::string ID() const override { return "fake"; }

 private:
  std::vector<Target> targets_;
};

using test::sampleManifest;

// Leaves Kind and Root at the defaults of Target. The guide and manual helpers start from this and
// then set their own Kind.
Target usable(const std::string& id, const std::string& name, const std::string& label) {
  Target t;
  t.LauncherID = id;
  t.LauncherName = name;
  t.Label = label;
  return t;
}

// Built by the real blockedTarget, so Note, BlockedVersion and Setup come from the library and not
// from the test. An empty version or loader means that this part is not known.
Target blocked(const std::string& id, const std::string& name, const std::string& label, const std::string& version,
               const std::string& loader) {
  return blockedTarget(id, name, label, "/launchers/" + id, sampleManifest(), version, loader);
}

// Root ends in "/data", unlike the one blocked() gives, so a test can tell whether a notice took
// its folder from the guide or from a blocked profile.
Target guide(const std::string& id, const std::string& name) {
  Target t = usable(id, name, "");
  t.Root = "/launchers/" + id + "/data";
  t.Kind = TargetKind::Guide;
  return t;
}

Target manualEntry(const std::string& label) {
  Target t = usable("manual", "직접 지정", label);
  t.Kind = TargetKind::Manual;
  return t;
}

// Keeps the order of the targets, because order is what the callers compare. A Prism target
// labelled "ok" would come out as "prism:ok".
std::vector<std::string> labels(const std::vector<Target>& targets) {
  std::vector<std::string> out;
  for (const auto& t : targets) out.push_back(t.LauncherID + ":" + t.Label);
  return out;
}

// One fake detector per inner list, in the given order, so the position of a list stands for the
// position of a launcher in the search.
std::vector<Target> detect(std::vector<std::vector<Target>> perDetector) {
  std::vector<std::unique_ptr<Launcher>> detectors;
  for (auto& list : perDetector) detectors.push_back(std::make_unique<FakeLauncher>(list));
  return DetectWith(detectors, sampleManifest());
}

// The input order differs from the wanted one on purpose: CurseForge's blocked profiles come first
// and the manual entry second. Within a group the detector order stays, so Old, Quilty and Plain
// precede Prism's Forge pack. Prism also has a usable profile and therefore gets no notice for its
// blocked one.
TEST(DetectAll, OrdersUsableNoticesBlockedManual) {
  Target manual = manualEntry("내 게임 폴더를 직접 알려주기");
  const auto targets = detect({
      {guide("curseforge", "CurseForge"), blocked("curseforge", "CurseForge", "Old", "1.20.1", "Forge"),
       blocked("curseforge", "CurseForge", "Quilty", "", "Quilt"),
       blocked("curseforge", "CurseForge", "Plain", "", "Fabric 없음")},
      {manual},
      {usable("prism", "Prism Launcher", "타보로"), blocked("prism", "Prism Launcher", "Forge pack", "", "Forge")},
      {usable("vanilla", "마인크래프트 공식 런처", "새로 만들기 (Tavoro 1.21.1)")},
  });
  // Eight targets go in and eight rows come out, but the guide is gone and the CurseForge notice
  // stands in its place.
  EXPECT_EQ(labels(targets), (std::vector<std::string>{
                                 "prism:타보로",
                                 "vanilla:새로 만들기 (Tavoro 1.21.1)",
                                 "curseforge:마크 1.21.1 + Fabric 프로필이 없습니다",
                                 "curseforge:Old",
                                 "curseforge:Quilty",
                                 "curseforge:Plain",
                                 "prism:Forge pack",
                                 "manual:내 게임 폴더를 직접 알려주기",
                             }));
  // Index 2 is the first row after the two usable targets.
  const Target& notice = targets[2];
  EXPECT_EQ(notice.Kind, TargetKind::Notice);
  EXPECT_EQ(notice.LauncherName, "CurseForge");
  EXPECT_EQ(notice.Root, "/launchers/curseforge/data");  // the guide's folder
  // An unknown part drops out together with its separator: Old shows version and loader, Quilty
  // has no version and shows the loader alone.
  EXPECT_EQ(notice.Note, "있는 프로필: Old (마크 1.20.1 · Forge), Quilty (Quilt), Plain (Fabric 없음)");
  // The long form wraps the how-to steps in a heading and the same profile list, one per line, and
  // ends by pointing to the official launcher's create-new entry.
  EXPECT_EQ(notice.Guide,
            "CurseForge에 마인크래프트 1.21.1 + Fabric 프로필이 없습니다.\n아래 방법으로 만든 뒤 설치 프로그램을 다시 "
            "실행해 주세요.\n\n" +
                fabricHowTo("curseforge", "CurseForge", "1.21.1") +
                "\n\n있는 프로필\n  Old (마크 1.20.1 · Forge)\n  Quilty (Quilt)\n  Plain (Fabric 없음)"
                "\n\n또는 목록의 '마인크래프트 공식 런처 — 새로 만들기'를 선택해 주세요.");
  // A notice can't be installed. Its Setup fails with the guide text as the error, so a caller
  // that shows the error shows the steps.
  auto setup = notice.Setup(sampleManifest());
  ASSERT_FALSE(setup);
  EXPECT_EQ(setup.error().text(), notice.Guide);
}

// The driver goes by each target's kind, never by its identifier or its label.
TEST(DetectAll, GoesByTheKindNotTheIdentifier) {
  // Identifier and label are those of the official launcher's create-new entry, and Kind alone
  // says manual. A sort that looked at either text would put it in the wrong group.
  Target manualCalledVanilla = manualEntry("새로 만들기 (Tavoro 1.21.1)");
  manualCalledVanilla.LauncherID = "vanilla";
  // Each want list is the whole result, so an unexpected notice or a leftover guide fails the case
  // too. In the third case one detector returns a usable and a blocked profile under two
  // identifiers, and the usable one is still enough to prevent a notice.
  struct Case {
    const char* name;
    std::vector<std::vector<Target>> detectors;
    std::vector<std::string> want;
  } cases[] = {
      {"the manual entry comes last whatever its identifier",
       {{manualCalledVanilla}, {usable("prism", "Prism Launcher", "a")}},
       {"prism:a", "vanilla:새로 만들기 (Tavoro 1.21.1)"}},
      {"the identifier \"manual\" makes no manual entry",
       {{blocked("manual", "직접 지정", "old", "1.19", ""), usable("manual", "직접 지정", "ok")}},
       {"manual:ok", "manual:old"}},
      {"an identifier ending in -guide makes no guide",
       {{usable("dawn-guide", "Dawn", "p"), blocked("dawn", "Dawn", "old", "1.19", "")}},
       {"dawn-guide:p", "dawn:old"}},
      {"a guide beside a usable profile is not offered",
       {{guide("dawn", "Dawn"), usable("dawn", "Dawn", "p")}},
       {"dawn:p"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(labels(detect(c.detectors)), c.want);
  }
}

// Seven blocked profiles and no guide: the note names five and counts the rest, 7 - 5 = 2, as "외
// 2개".
TEST(LauncherNotice, OnlyBlockedTargetsUseTheFirstAsBaseAndCapTheList) {
  std::vector<Target> list;
  for (int i = 1; i <= 7; ++i) list.push_back(blocked("dawnish", "Dawnish", "P" + std::to_string(i), "1.20", ""));
  // The other six keep "/launchers/dawnish", so the notice's Root shows which target served as its
  // base.
  list[0].Root = "/first";
  NoticeResult r = launcherNotice(list, sampleManifest());
  ASSERT_TRUE(r.notice);
  EXPECT_EQ(r.notice->Kind, TargetKind::Notice);
  EXPECT_EQ(r.notice->LauncherID, "dawnish");
  EXPECT_EQ(r.notice->Root, "/first");
  EXPECT_EQ(r.notice->Note,
            "있는 프로필: P1 (마크 1.20), P2 (마크 1.20), P3 (마크 1.20), P4 (마크 1.20), P5 (마크 1.20), 외 2개");
  // An identifier without a how-to of its own gets the one-sentence request.
  EXPECT_NE(r.notice->Guide.find("Dawnish에서 마인크래프트 1.21.1 + Fabric 프로필을 새로 만들어 주세요."), std::string::npos);
  // The cap shortens the note alone; the blocked targets are all handed back.
  EXPECT_EQ(r.targets.size(), 7u);
}

TEST(LauncherNotice, NoneWhenSomethingIsUsableOrTheManualEntryIsThere) {
  std::vector<Target> mixed{blocked("prism", "Prism Launcher", "Old", "1.19", ""), usable("prism", "Prism Launcher", "Ok")};
  NoticeResult r = launcherNotice(mixed, sampleManifest());
  EXPECT_FALSE(r.notice);
  // The blocked target is still ahead of the usable one, so the grouping checked in the DetectAll
  // tests is not done by launcherNotice.
  EXPECT_EQ(labels(r.targets), labels(mixed));

  Target manual = manualEntry("x");
  // The blocked profile by itself would lead to a notice; the manual entry beside it prevents
  // that.
  EXPECT_FALSE(launcherNotice({blocked("a", "A", "b", "1.0", ""), manual}, sampleManifest()).notice);
  EXPECT_FALSE(launcherNotice({}, sampleManifest()).notice);

  // A guide alone: the launcher is installed without any profile.
  NoticeResult lone = launcherNotice({guide("modrinth", "Modrinth 앱")}, sampleManifest());
  ASSERT_TRUE(lone.notice);
  EXPECT_EQ(lone.notice->Kind, TargetKind::Notice);
  EXPECT_EQ(lone.notice->LauncherID, "modrinth");
  EXPECT_EQ(lone.notice->Note, "");
  // The guide has been turned into the notice and must not stay among the targets, or the launcher
  // would be listed twice. With no profiles to name, the note is empty.
  EXPECT_TRUE(lone.targets.empty());
}

// The sample manifest wants 1.21.1. The note gives the version if it differs, then the loader if
// one is named, and falls back to "조건 불일치" when neither explains the block. BlockedVersion is
// filled under the same condition as the version part, so 1.21.1 leaves it empty.
TEST(BlockedTarget, NotesTheReason) {
  struct Case {
    std::string version, loader, note, blockedVersion;
  } cases[] = {
      {"1.20.1", "Forge", "마크 1.20.1 · Forge · 설치 불가", "1.20.1"},
      {"1.21.1", "", "조건 불일치 · 설치 불가", ""},  // same version as the server's
      {"", "Fabric 없음", "Fabric 없음 · 설치 불가", ""},
      {"1.19", "", "마크 1.19 · 설치 불가", "1.19"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    const Target t = blocked("prism", "Prism Launcher", "p", c.version, c.loader);
    EXPECT_EQ(t.Kind, TargetKind::Blocked);
    EXPECT_EQ(t.Note, c.note);
    EXPECT_EQ(t.BlockedVersion, c.blockedVersion);
  }
  // Setup of a blocked target has to fail as well. The search pins just the advice to use the
  // create-new entry, not the whole message.
  auto setup = blocked("prism", "Prism Launcher", "p", "1.20.1", "Forge").Setup(sampleManifest());
  ASSERT_FALSE(setup);
  EXPECT_NE(setup.error().text().find("하거나, 목록의 '마인크래프트 공식 런처 — 새로 만들기'를 선택해 주세요."),
            std::string::npos);
}

// Korean particles follow the sound before them: 옛날 ends in a consonant and takes 은, 바닐라 ends in a
// vowel and takes 는. Digits go by their spoken form, so 1.20 takes 이라. With nothing known, the
// whole clause after the name disappears.
TEST(BlockedProfileNote, FitsTheParticlesAndLeavesOutWhatIsUnknown) {
  struct Case {
    std::string label, version, loader, shown, want;
  } cases[] = {
      {"가-forge", "1.21.1", "net.minecraftforge", "Forge", "[가-forge]는 마크 1.21.1 / net.minecraftforge라"},
      {"옛날", "1.20", "", "", "[옛날]은 마크 1.20이라"},  // the launcher names no loader and Fabric is there
      {"바닐라", "1.21.1", "", "Fabric 없음", "[바닐라]는 마크 1.21.1 / Fabric 없음이라"},
      {"nameless", "", "fabric", "", "[nameless]는 fabric이라"},
      {"모름", "", "", "", "[모름]은"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    // The raw loader text wins over the display name: the first case prints net.minecraftforge,
    // not Forge. The display name steps in when the raw text is empty, as for 바닐라.
    EXPECT_EQ(blockedProfileNote("Dawn", c.label, versionAndLoader(c.version, c.loader, c.shown)),
              "Dawn의 " + c.want + " 설치 불가로 표시합니다 (그대로 보존)");
  }
}

// Matching ignores letter case, outer blanks and a version behind the name. NeoForge contains
// "forge" and must not be shown as Forge. A name that isn't recognised, such as Babric, comes back
// trimmed in its own spelling.
TEST(LoaderDisplay, NamesKnownLoaders) {
  struct Case {
    const char* raw;
    const char* want;
  } cases[] = {
      {"  NeoForge 21.1 ", "NeoForge"}, {"forge-47.2.0", "Forge"}, {"Vanilla", "Fabric 없음"},
      {"", "Fabric 없음"},            {"none", "Fabric 없음"},   {"quilt-loader", "Quilt"},
      {"OptiFine_HD", "OptiFine"},   {" Babric ", "Babric"},    {"LiteLoader", "LiteLoader"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(loaderDisplay(c.raw), c.want);
  }
}

// The identifier picks the steps and the name is put into the text. Dawn's steps leave out the
// bracketed part of the name passed in, and prism has no list of its own, so it gets the
// one-sentence request.
TEST(FabricHowTo, HasAStepListPerKnownLauncher) {
  EXPECT_EQ(fabricHowTo("dawn", "Dawn (구 Feather)", "1.21.1"),
            "Dawn 에서 Fabric 프로필을 만드는 방법\n  1) Dawn 런처에서 새 프로필을 만듭니다\n  2) 마인크래프트 1.21.1, "
            "로더는 Fabric 을 선택합니다\n  3) 그 프로필로 게임을 한 번 실행한 뒤 종료합니다");
  EXPECT_EQ(fabricHowTo("oneclient", "OneClient", "1.21.1"),
            "OneClient 에서 Fabric 프로필을 사용하는 방법\n  1) OneClient 가 버전마다 만들어 두는 '1.21.1 Fabric' "
            "프로필이 있는지 확인합니다\n  2) 없으면 OneClient 에서 마인크래프트 1.21.1 + Fabric 프로필을 새로 만듭니다");
  EXPECT_EQ(fabricHowTo("modrinth", "Modrinth 앱", "1.21.1"),
            "Modrinth 앱에서 Fabric 프로필을 만드는 방법\n  1) Modrinth 앱 좌측 하단의 + 를 클릭합니다\n  2) 게임 버전 "
            "1.21.1, 로더는 Fabric 을 선택한 뒤 프로필을 만듭니다\n  (타보로.mrpack 을 + → From file 로 가져오면 "
            "프로필까지 한 번에 만들어집니다)");
  EXPECT_EQ(fabricHowTo("curseforge", "CurseForge", "1.21.1"),
            "CurseForge 에서 Fabric 프로필을 만드는 방법\n  1) CurseForge 앱의 마인크래프트 화면에서 Create Custom "
            "Profile 을 클릭합니다\n  2) Game Version 1.21.1, Modloader 는 Fabric 을 선택한 뒤 Create 를 클릭합니다");
  EXPECT_EQ(fabricHowTo("prism", "Prism Launcher", "1.21.1"),
            "Prism Launcher에서 마인크래프트 1.21.1 + Fabric 프로필을 새로 만들어 주세요.");
}

// A forbidden character becomes one underscore, so ">*?" turns into three, and U+0085 counts as
// one although it takes two bytes in UTF-8. Device names get their underscore before the first
// dot, while near misses such as COM10 stay as they are.
TEST(Folders, SafeNamesAndSimpleCaseFolding) {
  struct Case {
    // A std::string, because one case holds a NUL byte at which a plain character pointer would
    // end.
    std::string text;
    const char* want;
  } cases[] = {
      {"a/b:c", "a_b_c"},
      {" <타보로|서버>*? ", "_타보로_서버___"},
      {"   ", "tavoro"},
      {" .. ", "tavoro"},  // would name the parent folder
      {".", "tavoro"},
      {"v1.2", "v1.2"},
      {std::string("..\0", 3), ".._"},  // the system would read "..", the parent folder
      {"a\tb\x7f\u0085c", "a_b__c"},
      // Windows drops trailing dots and blanks, and reads device names before any dot as the device.
      {"a. .", "a"},
      {"Tavoro 1.21.", "Tavoro 1.21"},
      {"CON", "CON_"},
      {"nul", "nul_"},
      {"com1.x", "com1_.x"},
      {"LPT9.tar.gz", "LPT9_.tar.gz"},
      {"COM\u00B9", "COM\u00B9_"},
      {"aux .txt", "aux_ .txt"},
      {"CONSOLE", "CONSOLE"},
      {"COM10", "COM10"},
      {"my con", "my con"},
      {"...", "tavoro"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(safeName(c.text), c.want);
  }
  EXPECT_TRUE(equalsIgnoreCaseSimple("Fabric", "fABRIC"));
  EXPECT_FALSE(equalsIgnoreCaseSimple("Fabric", "Fabri"));
  // Folding stops short of accented letters, so É and é count as different.
  EXPECT_FALSE(equalsIgnoreCaseSimple("É", "é"));
}

// Where safeName repairs a name, this check refuses it: empty names, "." and "..", both kinds of
// slash and control characters fail. Dots inside a name are fine, as in "a..b". The last case is
// U+009F, a control character made of two bytes.
TEST(Folders, OneFolderName) {
  struct Case {
    std::string name;
    bool one;
  } cases[] = {
      {"pvp group", true}, {"타보로", true},       {"a..b", true},       {"", false},
      {".", false},        {"..", false},         {"a/b", false},       {"a\\b", false},
      {std::string("..\0", 3), false},            {std::string("g\0/../x", 7), false},
      {"g\n", false},      {"g\xc2\x9f", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isOneFolderName(c.name), c.one);
  }
}

// Six paths go in and two come out: the empty one, the plain file, the missing one and the second
// "a" are dropped, and the rest keep their order.
TEST(Folders, CandidateDirsKeepExistingFoldersOnce) {
  test::TempDir dir;
  const std::string a = dir.at("a");
  ASSERT_TRUE(createDirs(a));
  const std::string file = dir.write("file", "x");
  EXPECT_EQ(candidateDirs({"", a, file, dir.at("missing"), a, dir.path()}),
            (std::vector<std::string>{a, dir.path()}));
  EXPECT_TRUE(exists(file));
  EXPECT_FALSE(isDir(file));
  EXPECT_FALSE(exists(dir.at("missing")));
}

TEST(Folders, RoamingFolderFromAppDataOrHome) {
#ifdef _WIN32
  const char* homeVar = "USERPROFILE";
#else
  const char* homeVar = "HOME";
#endif
  // These folders are not created, so the functions have to answer from the variables alone,
  // without looking on disk.
  test::ScopedEnv home(homeVar, joinPath({"base", "player"}));
  {
    // An APPDATA that is set but empty counts as unset, and the path is built from the home folder
    // instead.
    test::ScopedEnv appData("APPDATA", std::string());
    EXPECT_EQ(appDataRoaming(), joinPath({"base", "player", "AppData", "Roaming"}));
    EXPECT_EQ(defaultMinecraftDir(), joinPath({"base", "player", "AppData", "Roaming", ".minecraft"}));
  }
  {
    test::ScopedEnv appData("APPDATA", joinPath({"roam"}));
    EXPECT_EQ(defaultMinecraftDir(), joinPath({"roam", ".minecraft"}));
  }
  test::ScopedEnv noHome(homeVar, std::nullopt);
  test::ScopedEnv noAppData("APPDATA", std::nullopt);
  // With neither variable the answer is an empty string. Joining ".minecraft" to an empty base
  // would give a path relative to the working directory.
  EXPECT_EQ(appDataRoaming(), "");
  EXPECT_EQ(defaultMinecraftDir(), "");
}

}  // namespace
}  // namespace tavoro
