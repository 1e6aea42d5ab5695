#include "ui/choices.h"

#include <gtest/gtest.h>

#include "fake_console.h"
#include "launchers/guides.h"
#include "launchers/launcher_manual.h"
#include "sample_manifest.h"
#include "ui/chooser_window.h"

namespace tavoro {
namespace {

using test::sampleManifest;

Target target(const std::string& id, const std::string& name, const std::string& label, const std::string& note = "",
              TargetKind kind = TargetKind::Usable) {
  Target t;
  t.LauncherID = id;
  t.LauncherName = name;
  t.Label = label;
  t.Note = note;
  t.Root = "/root/" + label;
  t.Kind = kind;
  return t;
}

// The row that makes the manifest's profile, as the official launcher and the Prism family offer it.
Target createNew(const std::string& id, const std::string& name, const std::string& note = "") {
  Target t = target(id, name, "새로 만들기 (Tavoro 1.21.1)", note);
  t.CreatesNew = true;
  return t;
}

Target manualEntry(const std::string& label, const std::string& note = "") {
  return target("manual", "직접 지정", label, note, TargetKind::Manual);
}

Target blockedRow(const std::string& id, const std::string& name, const std::string& label, const std::string& version,
                  const std::string& loader) {
  return blockedTarget(id, name, label, "/root", sampleManifest(), version, loader);
}

const std::string kOfficial = "마인크래프트 공식 런처";

std::vector<Target> sampleList() {
  Target create = createNew("vanilla", kOfficial);
  create.Recommended = true;
  Target notice;
  notice.LauncherID = "modrinth";
  notice.LauncherName = "Modrinth 앱";
  notice.Label = "마크 1.21.1 + Fabric 프로필이 없습니다";
  notice.Note = "있는 프로필: A (Forge)";
  notice.Guide = "안내 글";
  notice.Kind = TargetKind::Notice;
  Target namedVersion = target("vanilla", kOfficial, "fabric-loader-1.21.1", "마크 1.21.1 · Fabric 0.16.10");
  namedVersion.NoteNamesVersion = true;
  return {
      target("vanilla", kOfficial, "타보로 1.21.1"),
      namedVersion,
      create,
      target("prism", "Prism Launcher", "Survival"),
      notice,
      blockedRow("curseforge", "CurseForge", "Pack 1.20.1", "1.20.1", ""),
      blockedRow("curseforge", "CurseForge", "Forge pack", "1.20.1", "Forge"),
      manualEntry("내 게임 폴더를 직접 알려주기", "목록에 내 런처가 없을 때"),
  };
}

TEST(ChoiceItems, BuildsOneRowPerTarget) {
  const auto rows = choiceItems(sampleList(), sampleManifest());
  ASSERT_EQ(rows.size(), 8u);
  struct Want {
    const char* title;
    const char* sub;
    const char* group;
    bool grouped;
    const char* sepText;
    const char* tag;
    const char* plain;
  } want[] = {
      {"타보로 1.21.1", "마크 1.21.1", "마인크래프트 공식 런처", true, "", "",
       "마인크래프트 공식 런처 — 타보로 1.21.1"},
      {"fabric-loader-1.21.1", "마크 1.21.1 · Fabric 0.16.10", "", true, "", "",
       "마인크래프트 공식 런처 — fabric-loader-1.21.1  (마크 1.21.1 · Fabric 0.16.10)"},
      {"새로 만들기", "Tavoro 1.21.1 프로필 생성", "", true, "", "",
       "[추천] 마인크래프트 공식 런처 — 새로 만들기 (Tavoro 1.21.1)"},
      {"Prism Launcher", "Survival · 마크 1.21.1", "", false, "", "", "Prism Launcher — Survival"},
      {"Modrinth 앱", "마크 1.21.1 + Fabric 프로필이 없습니다 · 있는 프로필: A (Forge)", "", false, "", "안내",
       "[안내] Modrinth 앱 — 마크 1.21.1 + Fabric 프로필이 없습니다 · 있는 프로필: A (Forge)"},
      {"Pack 1.20.1", "다른 마크 버전", "CurseForge", true, "설치할 수 없는 프로필", "설치 불가",
       "CurseForge — Pack 1.20.1  (마크 1.20.1 · 설치 불가)"},
      {"Forge pack", "마크 1.20.1 · Forge", "", true, "", "설치 불가",
       "CurseForge — Forge pack  (마크 1.20.1 · Forge · 설치 불가)"},
      {"직접 지정", "내 게임 폴더를 직접 알려주기 · 목록에 내 런처가 없을 때", "", false, "목록에 사용하는 런처가 없다면",
       "", "직접 지정 — 내 게임 폴더를 직접 알려주기  (목록에 내 런처가 없을 때)"},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].Title, want[i].title);
    EXPECT_EQ(rows[i].Sub, want[i].sub);
    EXPECT_EQ(rows[i].Group, want[i].group);
    EXPECT_EQ(rows[i].Grouped, want[i].grouped);
    EXPECT_EQ(rows[i].Separator, std::string(want[i].sepText) != "");
    EXPECT_EQ(rows[i].SepText, want[i].sepText);
    EXPECT_EQ(rows[i].Tag, want[i].tag);
    EXPECT_EQ(rows[i].plain, want[i].plain);
  }
  EXPECT_EQ(rows[0].Badge, "마");
  EXPECT_EQ(rows[3].Badge, "P");
  EXPECT_TRUE(rows[2].Recommended);
  EXPECT_TRUE(rows[4].Notice && rows[4].Disabled);
  EXPECT_EQ(rows[4].Guide, "안내 글");
  EXPECT_EQ(rows[1].Guide, "");
}

TEST(ChoiceItems, CreateNewWithANoteKeepsItsLabelAndUngroupedRowsCarryTheirVersionOnce) {
  Target create = createNew("vanilla", kOfficial, "Fabric 0.16.10 설치");
  Target second = target("vanilla", kOfficial, "1.21.1 서버용");
  Target single = target("prism", "prism", "타보로 1.21.1");
  const auto rows = choiceItems({create, second, single}, sampleManifest());
  EXPECT_EQ(rows[0].Title, "새로 만들기 (Tavoro 1.21.1)");
  EXPECT_EQ(rows[0].Sub, "Fabric 0.16.10 설치");
  EXPECT_EQ(rows[1].Sub, "마크 1.21.1");           // grouped rows always show the version
  EXPECT_EQ(rows[2].Sub, "타보로 1.21.1");         // the label already says it
  EXPECT_EQ(rows[2].Badge, "P");
}

// A row follows its target's kind and flags, never the identifier, the label or the note: each case's target
// stands after a Prism Launcher profile, so one of that launcher joins its group.
TEST(ChoiceItems, TheKindAndTheFlagsDecideNotTheTexts) {
  Target createUnderAnyLabel = target("prism", "Prism Launcher", "새 인스턴스");
  createUnderAnyLabel.CreatesNew = true;
  Target noteNamesVersion = target("prism", "Prism Launcher", "Pack", "마크 1.21.1 / fabric");
  noteNamesVersion.NoteNamesVersion = true;
  struct Case {
    const char* name;
    Target t;
    const char* title;
    const char* sub;
    const char* sepText;
    const char* tag;
  } cases[] = {
      {"a manual entry labelled like a create-new row", manualEntry("새로 만들기 (Tavoro 1.21.1)"), "직접 지정",
       "새로 만들기 (Tavoro 1.21.1)", "목록에 사용하는 런처가 없다면", ""},
      {"a usable target with the manual entry's identifier", target("manual", "직접 지정", "폴더"), "직접 지정",
       "폴더 · 마크 1.21.1", "", ""},
      {"a profile labelled like a create-new row", target("prism", "Prism Launcher", "새로 만들기 (Tavoro 1.21.1)"),
       "새로 만들기 (Tavoro 1.21.1)", "마크 1.21.1", "", ""},
      {"a create-new row under another label", createUnderAnyLabel, "새로 만들기", "Tavoro 1.21.1 프로필 생성", "", ""},
      {"a profile whose note says 마크", target("prism", "Prism Launcher", "Pack", "마크 팩"), "Pack",
       "마크 1.21.1 · 마크 팩", "", ""},
      {"a note that names the version", noteNamesVersion, "Pack", "마크 1.21.1 / fabric", "", ""},
      {"a notice under the launcher's own identifier", target("dawn", "Dawn", "없음", "", TargetKind::Notice), "Dawn",
       "없음", "", "안내"},
      {"a usable target with an identifier ending in -notice", target("dawn-notice", "Dawn", "있음"), "Dawn",
       "있음 · 마크 1.21.1", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rows = choiceItems({target("prism", "Prism Launcher", "Survival"), c.t}, sampleManifest());
    EXPECT_EQ(rows[1].Title, c.title);
    EXPECT_EQ(rows[1].Sub, c.sub);
    EXPECT_EQ(rows[1].SepText, c.sepText);
    EXPECT_EQ(rows[1].Tag, c.tag);
  }
}

TEST(ChoiceItems, DisabledRowsAfterANoticeGetTheSeparatorOnlyOnce) {
  Target notice = target("dawn", "Dawn (구 Feather)", "마크 1.21.1 + Fabric 프로필이 없습니다", "", TargetKind::Notice);
  const auto rows = choiceItems({notice, blockedRow("a", "A", "x", "1.19", ""), blockedRow("b", "B", "y", "1.19", "")},
                                sampleManifest());
  EXPECT_FALSE(rows[0].Separator);
  EXPECT_TRUE(rows[1].Separator);
  EXPECT_FALSE(rows[2].Separator);
}

TEST(FirstEnabled, SkipsDisabledAndDefaultsToZero) {
  const auto list = sampleList();
  EXPECT_EQ(firstEnabled(list), 0);
  EXPECT_EQ(firstEnabled({list[4], list[5], list[7]}), 2);
  EXPECT_EQ(firstEnabled({list[4], list[5]}), 0);
  EXPECT_EQ(firstEnabled({}), 0);
}

TEST(DisabledGuide, ReasonAndEndingFollowTheList) {
  const Manifest m = sampleManifest();
  const Target forge = blockedRow("prism", "Prism Launcher", "p", "", "Forge");
  const std::string body = "이 프로필은 Forge 방식이라 타보로 모드를 설치할 수 없습니다.\n\nPrism Launcher에서 마인크래프트 "
                           "1.21.1 + Fabric 프로필을 새로 만든 뒤 다시 실행";
  const std::string pick = "하거나, 목록의 '마인크래프트 공식 런처 — 새로 만들기'를 선택해 주세요.";
  const std::vector<Target> withCreate{createNew("vanilla", kOfficial)};
  // A profile the player named like the create-new row is not that row.
  const std::vector<Target> withoutCreate{target("vanilla", kOfficial, "타보로"),
                                          target("vanilla", kOfficial, "새로 만들기 (Tavoro 1.21.1)")};
  const std::vector<Target> none;
  EXPECT_EQ(disabledGuide(&withCreate, m, forge), body + pick);
  EXPECT_EQ(disabledGuide(&withoutCreate, m, forge), body + "해 주세요.");
  EXPECT_EQ(disabledGuide(&none, m, forge), body + "해 주세요.");
  EXPECT_EQ(disabledGuide(nullptr, m, forge), body + pick);

  struct Case {
    std::string version, loader, reason;
  } reasons[] = {
      {"1.20.1", "Forge", "마인크래프트 1.20.1 · Forge 방식이라"},
      {"1.20.1", "", "마인크래프트 1.20.1이라"},
      {"1.19", "", "마인크래프트 1.19라"},
      {"", "", "조건이 맞지 않아"},
  };
  for (const auto& c : reasons) {
    SCOPED_TRACE(c.reason);
    const std::string text = disabledGuide(&none, m, blockedRow("x", "X", "p", c.version, c.loader));
    EXPECT_EQ(text.rfind("이 프로필은 " + c.reason + " 타보로 모드를", 0), 0u) << text;
  }
}

TEST(NoFabricGuide, OfficialProfilesPointAtCreateNewOthersGetTheHowTo) {
  const Manifest m = sampleManifest();
  const std::vector<Target> none;
  EXPECT_EQ(disabledGuide(&none, m, blockedRow("vanilla", kOfficial, "p", "", "Fabric 없음")),
            "이 프로필에는 Fabric 이 없어 타보로 모드를 설치할 수 없습니다.\n\n목록의 '마인크래프트 공식 런처 — 새로 "
            "만들기'를 선택해 주세요.\nFabric 이 포함된 Tavoro 1.21.1 프로필을 자동으로 만들어 설치합니다.");
  const Target dawn = blockedRow("dawn", "Dawn (구 Feather)", "p", "", "Fabric 없음");
  const std::string text = "이 프로필에는 Fabric 이 없어 타보로 모드를 설치할 수 없습니다.\n\n" +
                           fabricHowTo("dawn", "Dawn (구 Feather)", "1.21.1") +
                           "\n\n프로필을 만든 뒤 이 설치 프로그램을 다시 실행하면 목록에 그 프로필이 나타납니다.";
  EXPECT_EQ(disabledGuide(&none, m, dawn), text);
  EXPECT_EQ(disabledGuide(nullptr, m, dawn),
            text + "\n\n또는 목록의 '마인크래프트 공식 런처 — 새로 만들기'를 선택해 주세요.");
}

// A UI that records what the chooser was given and cancels.
class recordingChooser : public UI {
 public:
  std::string prompt;
  std::vector<ChoiceItem> items;
  int def = -1;
  FolderAnswer AskFolder(const std::string&, const std::string&) override { return {}; }
  Choice Choose(const std::string&, const std::string& p, const std::vector<ChoiceItem>& rows, int d) override {
    prompt = p;
    items = rows;
    def = d;
    return {};
  }
  bool Confirm(const std::string&, const std::string&) override { return false; }
  bool Proceed(const std::string&, const std::string&) override { return false; }
  void Error(const std::string&, const std::string&) override {}
  void Info(const std::string&, const std::string&) override {}
};

// Both choosers and batch mode take the row firstEnabled names: the PowerShell chooser gets it as its "def",
// the native one selects that place of its list (listRows keeps the list order), batch mode installs it.
TEST(PreselectedRow, IsTheFirstInstallableRowInEveryChooser) {
  const Manifest m = sampleManifest();
  Target recommended = createNew("vanilla", kOfficial);
  recommended.Recommended = true;
  Target notice = target("dawn", "Dawn (구 Feather)", "프로필이 없습니다", "", TargetKind::Notice);
  const Target blocked = blockedRow("curseforge", "CurseForge", "Old", "1.20.1", "");
  const Target manual = manualEntry("내 게임 폴더를 직접 알려주기");
  const struct {
    const char* name;
    std::vector<Target> targets;
    int want;
    const char* prompt;
  } cases[] = {
      {"a usable row before the recommended one", {target("dawn", "Dawn", "타보로"), recommended, manual}, 0,
       kChooserPrompt},
      {"blocked rows and a notice first", {notice, blocked, recommended, manual}, 2, kChooserPrompt},
      {"only the manual entry", {manual}, 0, kNoLauncherPrompt},
      {"nothing installable", {notice, blocked}, 0, kChooserPrompt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recordingChooser ui;
    EXPECT_FALSE(chooseTargetUI(ui, c.targets, m));
    EXPECT_EQ(ui.def, c.want);
    EXPECT_EQ(firstEnabled(c.targets), c.want);
    EXPECT_EQ(ui.prompt, c.prompt);
    const std::vector<ListRow> native = listRows(ui.items);
    ASSERT_EQ(native.size(), c.targets.size());
    EXPECT_EQ(native[static_cast<std::size_t>(c.want)].disabled, c.targets[static_cast<std::size_t>(c.want)].disabled());
    EXPECT_NE(chooserData(kChooserTitle, ui.prompt, ui.def, ui.items).find("\"def\":" + std::to_string(c.want)),
              std::string::npos);
  }
  EXPECT_EQ(std::string(kNoLauncherPrompt), "이 PC에서 마인크래프트 런처를 찾지 못했습니다.\n게임 폴더를 직접 알려 주세요.");
}

class ChooseTarget : public testing::Test {
 protected:
  std::vector<Target> targets{
      target("prism", "Prism Launcher", "Survival"),
      blockedRow("curseforge", "CurseForge", "Old", "1.20.1", ""),
      manualEntry("내 게임 폴더를 직접 알려주기"),
  };
};

TEST_F(ChooseTarget, ADisabledPickShowsItsGuideAndAsksAgainFromThatRow) {
  test::FakeConsole io({"2", "", "1"});
  consoleUI ui(io);
  auto chosen = chooseTargetUI(ui, targets, sampleManifest());
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen.value().Label, "Survival");
  EXPECT_NE(io.out.find("[설치할 수 없는 프로필]\n" + disabledGuide(&targets, sampleManifest(), targets[1])), std::string::npos);
  // The second question offers the disabled row picked before; Enter picks it again, so a third question follows.
  EXPECT_NE(io.out.find("엔터=2"), std::string::npos);
}

TEST_F(ChooseTarget, TheManualEntryAsksForTheFolder) {
  chosenFolder = "";
  test::FakeConsole io({"3", "  D:\\게임\\마크 "});
  consoleUI ui(io);
  auto chosen = chooseTargetUI(ui, targets, sampleManifest());
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosenFolder, "D:\\게임\\마크");
  EXPECT_EQ(chosen.value().Label, "D:\\게임\\마크");
  EXPECT_EQ(chosen.value().Root, "D:\\게임\\마크");
  EXPECT_NE(io.out.find("[타보로 설치]\n게임 폴더를 알려 주세요.\n경로를 붙여넣거나, 오른쪽 찾아보기로 선택하면 됩니다.\n"
                        "mods · options.txt · saves 가 들어 있는 폴더입니다.\n\n예)  "
                        "C:\\Users\\<사용자ID>\\AppData\\Roaming\\.minecraft\n"),
            std::string::npos);
}

// A UI on which the player picks the manual row and the folder question answers as told.
class manualPick : public recordingChooser {
 public:
  explicit manualPick(FolderAnswer a) : answer(std::move(a)) {}
  FolderAnswer answer;
  FolderAnswer AskFolder(const std::string&, const std::string&) override { return answer; }
  Choice Choose(const std::string&, const std::string&, const std::vector<ChoiceItem>&, int) override {
    return {2, true};
  }
};

// A folder question that no window could ask fails the choice with its own text; it is not the player's cancel.
TEST_F(ChooseTarget, AFolderQuestionNoWindowCouldAskIsAFailureNotACancel) {
  FolderAnswer unshown;
  unshown.unshown = true;
  manualPick failing(unshown);
  const auto failed = chooseTargetUI(failing, targets, sampleManifest());
  ASSERT_FALSE(failed);
  EXPECT_FALSE(failed.error().isCancel());
  EXPECT_EQ(failed.error().text(), kFolderUnshownText);
  manualPick cancelled(FolderAnswer{});
  const auto none = chooseTargetUI(cancelled, targets, sampleManifest());
  ASSERT_FALSE(none);
  EXPECT_TRUE(none.error().isCancel());
}

TEST_F(ChooseTarget, CancellingEitherQuestionCancelsTheChoice) {
  for (std::deque<std::string> input : {std::deque<std::string>{"0"}, std::deque<std::string>{"3", ""}}) {
    test::FakeConsole io(input);
    consoleUI ui(io);
    const auto none = chooseTargetUI(ui, targets, sampleManifest());
    ASSERT_FALSE(none);
    EXPECT_TRUE(none.error().isCancel());
  }
}

}  // namespace
}  // namespace tavoro
