#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/paths.h"
#include "base/temp_file.h"
#include "base/utf16_windows.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

// A folder name of 50 characters, Korean included; five of them take a path past 260 characters.
std::string longName(char tag) { return std::string("타보로 설치 폴더 ") + tag + std::string(39, tag); }

TEST(LongPath, OnlyLongPathsTakeTheExtendedForm) {
  std::string tail;  // "\\" and five long folder names
  for (char tag : {'a', 'b', 'c', 'd', 'e'}) tail += "\\" + longName(tag);
  const std::string deep = "C:\\게임" + tail;
  const std::wstring current = std::filesystem::current_path().native();
  const struct {
    std::string in;
    std::wstring want;
  } cases[] = {
      {"C:\\게임\\mods\\a.jar", toWide("C:\\게임\\mods\\a.jar")},
      {"", L""},
      {deep, toWide("\\\\?\\" + deep)},
      // The extended form is passed on uncleaned, so the system's cleaning is done first.
      {"C:/게임/./x/.." + tail, toWide("\\\\?\\" + deep)},
      {"\\\\nas\\share" + tail, toWide("\\\\?\\UNC\\nas\\share" + tail)},
      {"\\\\?\\C:\\짧은", toWide("\\\\?\\C:\\짧은")},
      {"\\\\.\\pipe\\" + longName('p') + longName('q') + longName('r') + longName('s') + longName('t'),
       toWide("\\\\.\\pipe\\" + longName('p') + longName('q') + longName('r') + longName('s') + longName('t'))},
      {tail.substr(1), L"\\\\?\\" + current + toWide(tail)},  // relative: under the current folder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(winPath(c.in), c.want);
  }
  EXPECT_EQ(fromWinPath(toWide("\\\\?\\" + deep)), deep);
  EXPECT_EQ(fromWinPath(L"\\\\?\\UNC\\nas\\share\\x"), "\\\\nas\\share\\x");
  EXPECT_EQ(fromWinPath(L"C:\\x"), "C:\\x");
}

// A game folder deep enough that its files lie past 260 characters: everything the installer does to a file
// works there, and what is there is never taken for missing.
TEST(LongPath, FilesPast260CharactersAreWrittenReadReplacedAndRemoved) {
  test::TempDir tmp;
  std::vector<std::string> folders;
  std::string dir = tmp.path();
  for (char tag : {'a', 'b', 'c', 'd', 'e'}) folders.push_back(dir = joinPath({dir, longName(tag)}));
  const std::string file = joinPath({dir, "options.txt"});
  ASSERT_GT(toWide(file).size(), 260u);

  ASSERT_TRUE(createDirs(dir)) << "mkdir";
  EXPECT_TRUE(std::filesystem::is_directory(fsPath(dir)));
  EXPECT_EQ(readFileIfExists(file).value(), std::nullopt);  // missing is told apart from unreadable
  ASSERT_TRUE(writeFile(file, "key_key.jump:key.keyboard.space\n"));
  EXPECT_EQ(readFile(file).value(), "key_key.jump:key.keyboard.space\n");
  EXPECT_EQ(readFileIfExists(file).value(), "key_key.jump:key.keyboard.space\n");
  EXPECT_EQ(std::filesystem::file_size(fsPath(file)), 32u);
  EXPECT_TRUE(std::filesystem::is_regular_file(fsPath(file)));

  ASSERT_TRUE(writeFileAtomic(file, "새 내용", ".tmp"));
  EXPECT_EQ(readFile(file).value(), "새 내용");
  std::string error;
  EXPECT_EQ(createNewFile(joinPath({dir, "tavoro-new.txt"}), error), CreateStatus::created) << error;
  EXPECT_EQ(createNewFile(joinPath({dir, "tavoro-new.txt"}), error), CreateStatus::exists);

  for (const char* name : {"options.txt", "tavoro-new.txt"}) {
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::remove(fsPath(joinPath({dir, name})), ec)) << name << ": " << ec.message();
  }
  EXPECT_EQ(readFileIfExists(file).value(), std::nullopt);
  // Listing a folder this deep is beyond the C runtime (its folder reader has a 260-character buffer), so the
  // fixture can't remove it: the folders go one by one from the deepest.
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) EXPECT_TRUE(std::filesystem::remove(fsPath(*it)));
}

}  // namespace
}  // namespace tavoro
