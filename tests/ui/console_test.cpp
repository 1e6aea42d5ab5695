#include "ui/console.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavoro {
namespace {

// What reaches the screen for a run of writes: the progress bar redraws its line, everything else must start on
// a line of its own.
TEST(OpenLine, ALineWrittenOverTheProgressBarStartsOnItsOwnLine) {
  struct Case {
    const char* name;
    std::vector<std::string> writes;
    std::string shown;
  };
  const Case cases[] = {
      {"log line after the bar", {"\r[##  ] 50%", "  설치     mods/a.jar\n", "\r[### ] 75%"},
       "\r[##  ] 50%\n  설치     mods/a.jar\n\r[### ] 75%"},
      {"redraws stay on the line", {"\r[#   ] 25%", "\r[##  ] 50%", "\r    \r[####] 완료\n", "요약\n"},
       "\r[#   ] 25%\r[##  ] 50%\r    \r[####] 완료\n요약\n"},
      {"a line feed ends the bar once", {"\r[##  ] 50%", "\n", "[오류: 설치 실패]\n"},
       "\r[##  ] 50%\n[오류: 설치 실패]\n"},
      {"a question after the bar", {"\r[##  ] 50%", "번호 입력: ", "다음\n"}, "\r[##  ] 50%\n번호 입력: 다음\n"},
      {"no bar, nothing added", {"첫 줄\n", "번호 입력: ", "", "둘째 줄\n"}, "첫 줄\n번호 입력: 둘째 줄\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenLine line;
    std::string shown;
    for (const auto& w : c.writes) shown += line.pass(w);
    EXPECT_EQ(shown, c.shown);
  }
}

}  // namespace
}  // namespace tavoro
