/*
 * Checks the conversions between UTF-8 text and the UTF-16 that Windows calls take, first in
 * memory and then through real files with Korean names. The later cases cover what builds on them:
 * replaceFile over an existing target, and the error texts made from Windows error codes.
 */
#include "base/utf16_windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/paths.h"
#include "base/win32.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

TEST(Utf16, RoundTripsKoreanPathsAndPairs) {
  const struct {
    std::string utf8;
    std::wstring wide;
  } cases[] = {
      {"", L""},
      {"abc", L"abc"},
      {"홍길동", L"\uD64D\uAE38\uB3D9"},
      {"C:\\Users\\홍길동\\AppData", L"C:\\Users\\\uD64D\uAE38\uB3D9\\AppData"},
      {"🎮 마크", L"\U0001F3AE \uB9C8\uD06C"},       // a surrogate pair
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},  // explicit lengths: nothing stops at a NUL
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    // Both directions are compared, so an error in one cannot hide behind the other. The emoji is
    // four bytes in UTF-8 and two units here, 0xD83C 0xDFAE.
    EXPECT_EQ(toWide(c.utf8), c.wide);
    EXPECT_EQ(toUTF8(c.wide), c.utf8);
  }
}

TEST(Utf16, InvalidInputBecomesReplacementCharactersNotEmptyText) {
  // The literals are split because a hex escape takes in all hex digits that follow, and "b" is
  // one.
  EXPECT_EQ(toWide("a\xFF" "b"), L"a\uFFFDb");
  EXPECT_EQ(toUTF8(std::wstring(L"a\xD800" L"b")), "a\xEF\xBF\xBD" "b");  // an unpaired surrogate
}

TEST(Utf16, KoreanFileNamesReachTheDiskAndComeBack) {
  test::TempDir dir;
  const std::string name = "홍길동의 모드.txt";
  const std::string file = dir.at(name);
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // checks below.
  std::ofstream(fsPath(file)) << "x";
  // The W function finds it under its Korean name, so fsPath did not go through the ANSI code page.
  EXPECT_NE(GetFileAttributesW(toWide(file).c_str()), INVALID_FILE_ATTRIBUTES);
  std::vector<std::string> listed;
  for (const auto& entry : std::filesystem::directory_iterator(fsPath(dir.path())))
    listed.push_back(pathText(entry.path().filename()));
  EXPECT_EQ(listed, std::vector<std::string>{name});
}

TEST(ReplacingAFile, MovesOverTheTargetAndNamesBothFilesOnFailure) {
  test::TempDir dir;
  const std::string from = dir.write("새 파일.part", "new");
  const std::string to = dir.write("옵션.txt", "old");
  ASSERT_TRUE(replaceFile(from, to));
  EXPECT_EQ(test::readFile(to), "new");
  EXPECT_FALSE(test::pathExists(from));

  // The first move used up the source, so the same call now fails, and the target must keep its
  // content.
  auto again = replaceFile(from, to);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().text(), "rename " + from + " " + to + ": " + systemMessage(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(test::readFile(to), "new");
}

TEST(SystemMessage, TrimsTheEndAndFallsBackToTheCode) {
  const std::string text = systemMessage(ERROR_FILE_NOT_FOUND);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(std::string("\r\n. ").find(text.back()), std::string::npos) << text;
  // ERROR_FILE_NOT_FOUND is 2, so this text would mean the fallback was used although the system
  // has a message.
  EXPECT_NE(text, "오류 코드 2");
  // Codes with the customer bit set have no system text.
  EXPECT_EQ(systemMessage(0x20001234), "오류 코드 536875572");
  // The code is printed in decimal: 0x20000000 + 0x1234 is 536870912 + 4660 = 536875572.
  EXPECT_EQ(windowsErrorText("CreateFileW", 0x20001234), "CreateFileW: 오류 코드 536875572");
}

}  // namespace
}  // namespace tavoro
