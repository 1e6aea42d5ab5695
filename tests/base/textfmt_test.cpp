#include "base/textfmt.h"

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

TEST(WithParticle, PicksTheFormByTheLastSoundingCharacter) {
  struct Case {
    std::string value, particle, want;
  } cases[] = {
      // Hangul: by the final consonant; a final ㄹ takes 로 but keeps the consonant form of the others.
      {"타보로", "을", "타보로를"},
      {"타보로", "를", "타보로를"},
      {"서버", "이", "서버가"},
      {"런처", "은", "런처는"},
      {"프로필", "가", "프로필이"},
      {"프로필", "으로", "프로필로"},
      {"게임 폴더", "로", "게임 폴더로"},
      {"첫 화면", "을", "첫 화면을"},
      {"폴더 입력 창", "와", "폴더 입력 창과"},
      {"Fabric 없음", "라", "Fabric 없음이라"},
      {"육", "으로", "육으로"},
      // Digits by their Korean reading: 영 일 이 삼 사 오 육 칠 팔 구.
      {"1.20", "이라", "1.20이라"},
      {"1.21.1", "가", "1.21.1이"},
      {"1.21.1", "로", "1.21.1로"},
      {"1.19", "은", "1.19는"},
      {"v2", "을", "v2를"},
      {"3", "과", "3과"},
      {"4", "과", "4와"},
      {"10", "으로", "10으로"},
      {"17", "으로", "17로"},
      {"1.21.6", "이", "1.21.6이"},
      {"8", "을", "8을"},
      // Latin words by the Korean reading of their ending.
      {"Tavoro Pack", "이", "Tavoro Pack이"},      // -ck: 팩
      {"Tavoro Pack", "을", "Tavoro Pack을"},
      {"Tavoro Server", "이", "Tavoro Server가"},  // -r: 서버
      {"Tavoro Server", "을", "Tavoro Server를"},
      {"Prism Launcher", "이", "Prism Launcher가"},
      {"Prism Launcher", "으로", "Prism Launcher로"},
      {"Top", "은", "Top은"},          // p after a vowel: 탑
      {"Net", "이", "Net이"},          // 넷
      {"Magic", "과", "Magic과"},      // 매직
      {"Club", "으로", "Club으로"},    // 클럽
      {"Tank", "이", "Tank가"},        // k after a consonant: 탱크
      {"Camp", "을", "Camp를"},        // 캠프
      {"Quilt", "은", "Quilt는"},      // 퀼트
      {"Game", "이", "Game이"},        // a silent e after m: 게임
      {"Online", "을", "Online을"},    // 온라인
      {"Castle", "으로", "Castle로"},  // 캐슬: a final ㄹ
      {"Castle", "이", "Castle이"},
      {"Mod", "이", "Mod가"},          // 모드
      {"Forge", "이라", "Forge라"},    // 포지
      {"Ring", "을", "Ring을"},        // -ng: 링
      {"Craft", "은", "Craft는"},      // 크래프트
      {"Cool", "로", "Cool로"},        // 쿨
      {"team", "을", "team을"},
      {"Box", "와", "Box와"},          // 박스
      {"Pixel", "이", "Pixel이"},
      {"powershell.exe", "을", "powershell.exe를"},
      {"PolyMC", "을", "PolyMC를"},    // no abbreviation on its own: 폴리엠씨 by its ending either way
      {"MultiMC", "과", "MultiMC와"},
      // One letter or up to four capitals: an abbreviation, read letter by letter.
      {"Tavoro SMP", "이", "Tavoro SMP가"},  // 에스엠피
      {"MC", "을", "MC를"},                  // 엠씨
      {"ON", "으로", "ON으로"},              // 오엔
      {"HTML", "로", "HTML로"},              // 에이치티엠엘
      {"Tavoro M", "이", "Tavoro M이"},      // 엠
      {"v", "을", "v를"},                    // 브이
      {"TOP", "은", "TOP는"},                // 티오피, not 탑
      {"CRAFT", "을", "CRAFT를"},           // five capitals read as a word: 크래프트
      {"mods/", "을", "mods/을(를)"},
      // Closing brackets, quotes and blanks are passed over.
      {"[타보로]", "을", "[타보로]를"},
      {"[Tavoro 1.21.1]", "가", "[Tavoro 1.21.1]이"},
      {"'게임 폴더 열기' ", "로", "'게임 폴더 열기' 로"},
      {"「마인크래프트」", "은", "「마인크래프트」는"},
      {"(서버)\"", "과", "(서버)\"와"},
      {"[바닐라 1.21.1]", "는", "[바닐라 1.21.1]은"},
      // Anything else, or nothing at all, takes the double form.
      {"", "을", "을(를)"},
      {"[]", "이", "[]이(가)"},
      {"😀", "는", "😀은(는)"},
      {"ㅋ", "로", "ㅋ(으)로"},
      {"v1.0!", "이라", "v1.0!(이)라"},
      {"\xff", "와", "\xff과(와)"},
      // Not a particle of these pairs: appended as it is.
      {"타보로", "의", "타보로의"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value + " + " + c.particle);
    EXPECT_EQ(withParticle(c.value, c.particle), c.want);
  }
}

}  // namespace
}  // namespace tavoro
