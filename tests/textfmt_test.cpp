#include "textfmt.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

TEST(Format, VerbsInsertTheirArguments) {
  EXPECT_EQ(format("서버: %s / 마크 %s", "타보로", "1.21.1"), "서버: 타보로 / 마크 1.21.1");
  EXPECT_EQ(format("파일 %d개", 12), "파일 12개");
  EXPECT_EQ(format("flag %v, error %v, wrapped (%w)", true, Error("E1"), Error("E2")),
            "flag true, error E1, wrapped (E2)");
  EXPECT_EQ(format("%3d%%|%3d%%|%3d%%", 5, 50, 100), "  5%| 50%|100%");
  EXPECT_EQ(format("kind %q", "quilt"), "kind \"quilt\"");
  EXPECT_EQ(format("no args %s"), "no args %!s(MISSING)");
  EXPECT_EQ(format("trailing %"), "trailing %");
}

TEST(Quote, EscapesWhatWouldHideTheText) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"", "\"\""},
      {"타보로 mods", "\"타보로 mods\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"line\nnext\ttab\r", "\"line\\nnext\\ttab\\r\""},
      {std::string("nul\0x", 5), "\"nul\\x00x\""},
      {"\x7f", "\"\\x7f\""},
      {"\xff\xfe", "\"\\xff\\xfe\""},            // not UTF-8
      {"\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},  // an encoded surrogate is not UTF-8 either
      {"a\u200bb\ufeff", "\"a\\u200bb\\ufeff\""},
      {"😀", "\"😀\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(quote(c.in), c.want);
  }
}

TEST(CodePoints, CountsCharactersNotBytes) {
  EXPECT_EQ(codePoints(""), 0u);
  EXPECT_EQ(codePoints("█░ a"), 4u);
  EXPECT_EQ(codePoints("\x1b[36m"), 5u);
  EXPECT_EQ(codePoints("\xff" "a"), 2u);
}

TEST(DisplayColumns, WideCharactersTakeTwoAndCutsKeepCharactersWhole) {
  struct Case {
    std::string_view text;
    std::size_t columns;
    std::size_t cut;  // room given to cutToColumns
    std::string_view kept;
  };
  const Case cases[] = {
      {"", 0, 5, ""},
      {"abc", 3, 2, "ab"},
      {"설치 완료", 9, 4, "설치"},
      {"설치 완료", 9, 3, "설"},  // the second syllable would need columns 3 and 4
      {"█░·", 3, 2, "█░"},        // ambiguous-width cells and the middle dot take one
      {"ＡＢ한자漢字", 12, 5, "ＡＢ"},  // full-width forms and CJK ideographs take two
      {"\xff" "a", 2, 1, "\xff"},  // an invalid byte counts as one character
      {"mods/a.jar", 10, 100, "mods/a.jar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(displayColumns(c.text), c.columns);
    EXPECT_EQ(cutToColumns(c.text, c.cut), c.kept);
  }
}

}  // namespace
}  // namespace tavoro
