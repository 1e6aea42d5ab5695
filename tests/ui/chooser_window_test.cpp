#include "ui/chooser_window.h"

#include <gtest/gtest.h>

#include "base/strutil.h"
#include "choice_row.h"
#include "fake_window.h"

namespace tavoro {
namespace {

using test::readFile;

using test::row;

TEST(ChooserData, OneCompactLineWithEveryKeyAndHTMLCharactersEscaped) {
  ChoiceItem grouped = row("<새로 만들기>", "A & B");
  grouped.Tag = "설치 불가";
  grouped.Guide = "줄\n바꿈";
  grouped.Recommended = grouped.Notice = grouped.Separator = grouped.Grouped = true;
  grouped.SepText = "목록";
  grouped.Badge = "P";
  grouped.Group = "Prism Launcher";
  grouped.plain = "never written";
  EXPECT_EQ(chooserData("타보로 설치", "고르세요 <&>", 1, {row("", ""), grouped}),
            R"({"title":"타보로 설치","prompt":"고르세요 \u003c\u0026\u003e","def":1,"items":[)"
            R"({"title":"","sub":"","disabled":false,"tag":"","guide":"","recommended":false,"notice":false,)"
            R"("separator":false,"sepText":"","badge":"","group":"","grouped":false},)"
            R"({"title":"\u003c새로 만들기\u003e","sub":"A \u0026 B","disabled":false,"tag":"설치 불가",)"
            R"("guide":"줄\n바꿈","recommended":true,"notice":true,"separator":true,"sepText":"목록","badge":"P",)"
            R"("group":"Prism Launcher","grouped":true}]})");
  EXPECT_EQ(chooserData("t", "p", 0, {}), R"({"title":"t","prompt":"p","def":0,"items":[]})");
}

class ChooserWindowTest : public test::FakeWindowTest {
 protected:
  const std::vector<ChoiceItem> rows{row("가", "하나"), row("나", "둘", true), row("다", "셋")};

  ChooseOutcome choose(const std::string& actions, const std::string& preview = "", const EnvEntries& env = {}) {
    test::ScopedEnv fake("TAVORO_FAKE_PS", "shown;" + actions);  // a window on screen, as the watchdog expects
    return psChoose("타보로 설치", "사용하는 런처를 선택해 주세요", rows, 2, preview, env);
  }
};

TEST_F(ChooserWindowTest, AnswerLineBecomesTheChoiceACancelOrAnError) {
  const struct {
    const char* actions;
    Choice want;
    bool failed;
  } cases[] = {
      {"out:2", {2, true}, false},
      {"out:0\r", {0, true}, false},            // CRLF line end
      {"out:starting;out: 1 ", {1, true}, false},  // only the last line counts, blanks trimmed
      {"out:-1", {0, false}, false},            // closed without a choice
      {"out:3", {0, false}, false},             // outside the rows: a cancel too
      {"", {0, false}, true},                   // no answer at all
      {"out:abc", {0, false}, true},
      {"out:1x", {0, false}, true},
      {"out:99999999999999999999", {0, false}, true},
      {"err:Add-Type failed;exit:1", {0, false}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.actions);
    const ChooseOutcome got = choose(c.actions);
    EXPECT_EQ(got.failed.has_value(), c.failed);
    EXPECT_EQ(got.choice.index, c.want.index);
    EXPECT_EQ(got.choice.ok, c.want.ok);
    EXPECT_TRUE(leftOver().empty());
  }
  const ChooseOutcome crashed = choose("err:Add-Type failed;exit:1");
  ASSERT_TRUE(crashed.failed);
  EXPECT_EQ(crashed.failed->error.text(), "PowerShell 종료 코드 1");
  EXPECT_EQ(crashed.failed->stderrText, "Add-Type failed");
}

TEST_F(ChooserWindowTest, WindowGetsItsDataFileAndIconsWhichAreGoneAfterwards) {
  const std::string copy = records.at("data.json");
  const ChooseOutcome got = choose("envlog:" + envLog + ";copy:TAVORO_DATA>" + copy + ";shown;out:0");
  ASSERT_FALSE(got.failed) << got.failed->error.text();
  EXPECT_TRUE(got.choice.ok);
  const auto seen = seenWindows();
  ASSERT_EQ(seen.size(), 1u);
  const test::SeenWindow& w = seen[0];
  EXPECT_EQ(names(w), (std::vector<std::string>{"TAVORO_DATA", "TAVORO_ICON", "TAVORO_ICON_PNG", "TAVORO_SHOWN"}));
  for (const char* file : {"TAVORO_DATA", "TAVORO_ICON", "TAVORO_ICON_PNG"}) {
    EXPECT_TRUE(w.env.at(file).isFile) << file;
    EXPECT_EQ(parentDir(w.env.at(file).value), cleanPath(temp.path())) << file;
  }
  EXPECT_TRUE(startsWith(baseName(w.env.at("TAVORO_DATA").value), "tavoro-choose-"));
  EXPECT_TRUE(endsWith(w.env.at("TAVORO_DATA").value, ".json"));
  EXPECT_TRUE(w.script.isFile);
  EXPECT_TRUE(startsWith(baseName(w.script.value), "tavoro-") && endsWith(w.script.value, ".ps1"));
  EXPECT_EQ(readFile(copy), chooserData("타보로 설치", "사용하는 런처를 선택해 주세요", 2, rows));
  EXPECT_TRUE(leftOver().empty());
}

TEST_F(ChooserWindowTest, PreviewDrawsWithoutWatchdogAndReturnsNoChoice) {
  const std::string picture = records.at("p.png");
  const ChooseOutcome got = choose("envlog:" + envLog + ";picture;out:0", picture,
                                   {{"TAVORO_SCALE", "2"}, {"TAVORO_PREVIEW_SCROLL", "mid"}});
  ASSERT_FALSE(got.failed) << got.failed->error.text();
  EXPECT_FALSE(got.choice.ok);  // a picture is no choice, whatever the script printed
  const auto seen = seenWindows();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(names(seen[0]), (std::vector<std::string>{"TAVORO_DATA", "TAVORO_ICON", "TAVORO_ICON_PNG", "TAVORO_PREVIEW",
                                                      "TAVORO_PREVIEW_SCROLL", "TAVORO_SCALE"}));
  EXPECT_EQ(seen[0].env.at("TAVORO_PREVIEW").value, picture);
  EXPECT_TRUE(startsWith(readFile(picture), "\x89PNG"));
  EXPECT_TRUE(leftOver().empty());
  EXPECT_TRUE(choose("exit:3", picture).failed);
}

// The yes/no stand-in offers only rows that can be installed, in list order.
TEST(InstallableRows, LeavesOutDisabledRowsAndKeepsTheListOrder) {
  std::vector<ChoiceItem> rows{row("잠김", "a", true), row("가", "하나"), row("잠김 추천", "b", true),
                               row("나", "둘"), row("다", "셋")};
  rows[2].Recommended = rows[3].Recommended = true;
  EXPECT_EQ(installableRows(rows), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(installableRows({row("잠김", "a", true)}), std::vector<int>{});
}

// The native list shows every row in its place: grouped rows named with their launcher, blocked ones with their
// reason and tag, and each row's spoken text holds all it shows.
TEST(ListRows, EveryRowInListOrderWithItsBadge) {
  ChoiceItem grouped = row("새로 만들기", "타보로 26.2 프로필 생성");
  grouped.Group = "마인크래프트 공식 런처";
  grouped.Grouped = grouped.Recommended = true;
  ChoiceItem second = row("내 프로필", "마크 26.2");
  second.Grouped = true;
  ChoiceItem blocked = row("CurseForge", "Old · 마크 1.20.1", true);
  blocked.Tag = "설치 불가";
  ChoiceItem notice = row("Dawn", "프로필이 없습니다", true);
  notice.Tag = "안내";
  const std::vector<ListRow> got = listRows({row("Dawn", "타보로"), grouped, second, blocked, notice});
  const struct {
    std::string title, badge, spoken;
    bool disabled;
  } want[] = {
      {"Dawn", "", "Dawn, 타보로", false},
      {"마인크래프트 공식 런처 — 새로 만들기", "추천", "마인크래프트 공식 런처 — 새로 만들기, 타보로 26.2 프로필 생성, 추천", false},
      {"마인크래프트 공식 런처 — 내 프로필", "", "마인크래프트 공식 런처 — 내 프로필, 마크 26.2", false},
      {"CurseForge", "설치 불가", "CurseForge, Old · 마크 1.20.1, 설치 불가", true},
      {"Dawn", "안내", "Dawn, 프로필이 없습니다, 안내", true},
  };
  ASSERT_EQ(got.size(), std::size(want));
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].title, want[i].title);
    EXPECT_EQ(got[i].badge, want[i].badge);
    EXPECT_EQ(got[i].spoken(), want[i].spoken);
    EXPECT_EQ(got[i].disabled, want[i].disabled);
  }
}

TEST(ConfirmEachRow, AsksInstallableRowsInListOrderUntilAYes) {
  std::vector<ChoiceItem> rows{row("잠김", "a", true), row("나", "둘"), row("잠김", "b", true), row("가", "하나")};
  rows[1].plain = "[추천] 나";
  rows[1].Recommended = true;
  const struct {
    std::vector<bool> answers;
    Choice want;
    std::vector<std::string> asked;
  } cases[] = {
      {{true}, {1, true}, {"[추천] 나\n\n이것을 선택할까요?"}},
      {{false, true}, {3, true}, {"[추천] 나\n\n이것을 선택할까요?", "가 — 하나\n\n이것을 선택할까요?"}},
      {{false, false}, {0, false}, {"[추천] 나\n\n이것을 선택할까요?", "가 — 하나\n\n이것을 선택할까요?"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> asked;
    const Choice got = confirmEachRow("타보로 설치", rows, [&](const std::string& title, const std::string& msg) {
      EXPECT_EQ(title, "타보로 설치");
      asked.push_back(msg);
      return c.answers.at(asked.size() - 1);
    });
    EXPECT_EQ(got.index, c.want.index);
    EXPECT_EQ(got.ok, c.want.ok);
    EXPECT_EQ(asked, c.asked);
  }
  const Choice none = confirmEachRow("t", {row("잠김", "a", true)}, [](const std::string&, const std::string&) {
    ADD_FAILURE() << "a disabled row was offered";
    return true;
  });
  EXPECT_FALSE(none.ok);
}

}  // namespace
}  // namespace tavoro
