#include "ui/ui.h"

#include <gtest/gtest.h>

#include "base/textfmt.h"
#include "fake_console.h"

namespace tavoro {
namespace {

using test::FakeConsole;

std::vector<ChoiceItem> threeRows() {
  ChoiceItem a;
  a.Title = "공식 런처";
  a.Sub = "타보로 1.21.1";
  ChoiceItem b;
  b.plain = "Prism Launcher — 인스턴스";
  ChoiceItem c;
  c.Title = "직접 선택";
  c.Disabled = true;
  return {a, b, c};
}

// The entry shows a cancel as information by its kind; the player reads this text.
TEST(CancelledError, IsACancelWithTheTextThePlayerReads) {
  const Error e = cancelledError();
  EXPECT_TRUE(e.isCancel());
  EXPECT_EQ(e.text(), "설치가 취소되었습니다.");
}

const char* kPrompt = "번호 입력 (1-3, 엔터=2, 0=취소): ";
const char* kInvalid = "  잘못 입력하셨습니다.\n";

TEST(ConsoleChoose, ListsRowsAndReadsTheAnswer) {
  struct Case {
    std::deque<std::string> input;
    Choice want;
    int invalidCount;
  } cases[] = {
      {{""}, {1, true}, 0},
      {{"3"}, {2, true}, 0},
      {{" 2 "}, {1, true}, 0},
      {{"0"}, {0, false}, 0},
      {{"4", "-1", "abc", "1"}, {0, true}, 3},
      {{"2x", "+1"}, {1, true}, 2},  // "+1" is not a plain decimal here; then end of input gives the default
      {{}, {1, true}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    FakeConsole io(c.input);
    const Choice got = consoleUI(io).Choose("설치 대상", "어디에 설치할까요?", threeRows(), 1);
    EXPECT_EQ(got.index, c.want.index);
    EXPECT_EQ(got.ok, c.want.ok);
    std::string want = "[설치 대상] 어디에 설치할까요?\n  1) 공식 런처 — 타보로 1.21.1\n"
                       "  2) Prism Launcher — 인스턴스\n  3) 직접 선택 — \n";
    for (int i = 0; i < c.invalidCount; ++i) want += std::string(kPrompt) + kInvalid;
    EXPECT_EQ(io.out, want + kPrompt);
  }
}

TEST(ConsoleAskFolder, TrimsAndTreatsEmptyAsCancel) {
  struct Case {
    std::deque<std::string> input;
    FolderAnswer want;
  } cases[] = {
      {{"  C:\\게임\\마크  "}, {"C:\\게임\\마크", true}},
      {{"   "}, {"", false}},
      {{}, {"", false}},
  };
  for (const auto& c : cases) {
    FakeConsole io(c.input);
    const FolderAnswer got = consoleUI(io).AskFolder("게임 폴더", "폴더를 알려 주세요");
    EXPECT_EQ(got.folder, c.want.folder);
    EXPECT_EQ(got.ok, c.want.ok);
    EXPECT_EQ(io.out, "[게임 폴더]\n폴더를 알려 주세요\n게임 폴더 경로 (그냥 엔터 = 취소): ");
  }
}

TEST(ConsoleMessages, PrintTitleAndText) {
  FakeConsole io({"x", "y"});
  consoleUI ui(io);
  ui.Info("설치 완료", "끝");
  ui.Error("설치 실패", "문제");
  EXPECT_TRUE(ui.Confirm("확인", "계속할까요?"));
  EXPECT_FALSE(ui.Confirm("확인", "또?"));  // end of input is a no
  EXPECT_EQ(io.out,
            "[설치 완료]\n끝\n[오류: 설치 실패]\n문제\n"
            "[확인]\n계속할까요?\n예/아니오 (y/n): " + std::string(kInvalid) + "예/아니오 (y/n): "
            "[확인]\n또?\n예/아니오 (y/n): ");
}

std::string cells(const char* cell, int n) {
  std::string s;
  while (n-- > 0) s += cell;
  return s;
}

TEST(ConsoleProgress, DrawsAPaddedBarAndFinishes) {
  FakeConsole io;
  consoleProgress p(io);
  p.Step(50, "A", "");
  const std::string first = "\r\x1b[36m" + cells("█", 12) + cells("░", 12) + "\x1b[0m  50%  A";
  EXPECT_EQ(io.out, first);

  io.out.clear();
  p.Step(7, "필요한 파일을 설치하고 있습니다", "  설치     mods/a.jar");
  const std::string second = "\r\x1b[36m" + cells("█", 1) + cells("░", 23) +
                             "\x1b[0m   7%  필요한 파일을 설치하고 있습니다 ·   설치     mods/a.jar";
  EXPECT_EQ(io.out, second);

  io.out.clear();
  p.Step(100, "끝", "");  // shorter than the previous line: padded to its width
  const std::string third = "\r\x1b[36m" + cells("█", 24) + "\x1b[0m 100%  끝";
  // Columns, not characters: each Hangul syllable takes two, each cell one; the carriage return and the
  // colour sequences take none.
  const std::size_t secondWidth = 24 + 7 + 31 + 3 + 21, thirdWidth = 24 + 7 + 2;
  EXPECT_EQ(io.out, third + std::string(secondWidth - thirdWidth, ' '));

  io.out.clear();
  EXPECT_FALSE(p.Done("요약"));
  EXPECT_EQ(io.out, "\r" + std::string(secondWidth, ' ') + "\r\x1b[32m" + cells("█", 24) + " 100%  완료\x1b[0m\n");

  io.out.clear();
  EXPECT_FALSE(p.Fail("문제"));
  EXPECT_EQ(io.out, "\n");
}

// On a console the line stops one column short of its edge, so it never wraps; a console that can't colour
// gets the same bar without colour sequences.
TEST(ConsoleProgress, FitsTheConsoleAndColoursOnlyWhereItCan) {
  struct Case {
    std::size_t width;
    bool colour;
    std::string step, done;
  };
  const std::string cyan = "\r\x1b[36m", green = "\x1b[32m", reset = "\x1b[0m";
  const Case cases[] = {
      {0, true, cyan + cells("█", 12) + cells("░", 12) + reset + "  50%  파일 설치 · mods/a.jar",
       "\r" + std::string(53, ' ') + "\r" + green + cells("█", 24) + " 100%  완료" + reset + "\n"},
      // 39 columns of room: the bar (24), "  50%  " (7) and "파일 설" (7); "치" would need two more.
      {40, true, cyan + cells("█", 12) + cells("░", 12) + reset + "  50%  파일 설",
       "\r" + std::string(38, ' ') + "\r" + green + cells("█", 24) + " 100%  완료" + reset + "\n"},
      {40, false, "\r" + cells("█", 12) + cells("░", 12) + "  50%  파일 설",
       "\r" + std::string(38, ' ') + "\r" + cells("█", 24) + " 100%  완료\n"},
      // Narrower than the bar: the bar itself is cut, and so is the final one.
      {11, true, cyan + cells("█", 10) + reset, "\r" + std::string(10, ' ') + "\r" + green + cells("█", 10) + reset + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << (c.colour ? " colour" : " plain"));
    FakeConsole io;
    io.width = c.width;
    io.colour = c.colour;
    consoleProgress p(io);
    p.Step(50, "파일 설치", "mods/a.jar");
    EXPECT_EQ(io.out, c.step);
    io.out.clear();
    p.Done("");
    EXPECT_EQ(io.out, c.done);
  }
}

TEST(NoProgress, LeavesTheMessageToTheCaller) {
  noProgress p;
  p.Step(10, "x", "y");
  EXPECT_FALSE(p.Done("s"));
  EXPECT_FALSE(p.Fail("f"));
}

}  // namespace
}  // namespace tavoro
