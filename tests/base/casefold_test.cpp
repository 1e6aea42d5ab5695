#include "base/casefold.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

TEST(CaseFoldTest, EqualFoldTable) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"mc.Example.COM", "MC.example.com", true},
      {"", "", true},
      {"abc", "abcd", false},
      {"ÄRGER.example", "ärger.example", true},
      {"ΣΊΣΥΦΟΣ", "σίσυφος", true},  // final sigma folds with the others
      {"\u212A", "k", true},         // Kelvin sign
      {"\u017F", "S", true},         // long s
      {"\u1E9E", "ß", true},         // capital sharp s
      {"STRASSE", "straße", false},  // one character never folds to two
      {"\u0130", "i", false},        // dotted capital I has no simple folding
      {"МИР.рф", "мир.РФ", true},
      {"ＡＢ", "ａｂ", true},  // fullwidth
      {"\xff"
       "a",
       "\xff"
       "A",
       true},  // invalid bytes must match exactly, the rest still folds
      {"\xff", "\xfe", false},
      {"\xc3", "\xc3\xa4", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(equalFold(c.a, c.b), c.equal);
    EXPECT_EQ(equalFold(c.b, c.a), c.equal);
  }
}

}  // namespace
}  // namespace tavoro
