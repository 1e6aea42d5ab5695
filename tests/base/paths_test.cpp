/*
 * Pins down how paths are cleaned, joined and split as text, and how the file calls behave on
 * disk. The text cases run on paths rewritten for the platform, with drive letters and network
 * shares added on Windows. The Files cases work inside a test::TempDir and look at both the
 * returned results and what is left on disk, since a refused call must leave existing files as
 * they were.
 */
#include "base/paths.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace tavoro {
namespace {

// Expected values are written with "/" and turned into the platform's separator.
std::string native(std::string p) {
  for (auto& c : p) if (c == '/') c = pathSeparator();
  return p;
}

// A ".." cancels the element before it; with none left, the root decides. "a/../.." spends its
// first ".." on "a" and keeps the second, giving "..", while "/../a" drops it because nothing lies
// above "/".
TEST(CleanPath, ResolvesDotsAndSeparators) {
  struct Case {
    const char* in;
    const char* want;
  } cases[] = {
      {"", "."},           {"a/b/../c", "a/c"},     {"a//b/./c/", "a/b/c"}, {"/../a", "/a"},
      {"../../a", "../../a"}, {"a/../..", ".."},   {"/", "/"},             {"a/b/..", "a"},
      {"mods/../../evil", "../evil"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(cleanPath(native(c.in)), native(c.want));
  }
}

TEST(JoinPath, NeverLetsALaterAbsoluteElementReplaceTheBase) {
  // Joining is textual, unlike operator/ of std::filesystem::path, which would drop "/game" here
  // and return "/etc/passwd".
  EXPECT_EQ(joinPath({native("/game"), native("/etc/passwd")}), native("/game/etc/passwd"));
  EXPECT_EQ(joinPath({native("/game"), "mods", "a.jar"}), native("/game/mods/a.jar"));
  // Empty elements add no separator; a leading one would otherwise turn "a" into the absolute
  // "/a".
  EXPECT_EQ(joinPath({"", "a", ""}), "a");
  EXPECT_EQ(joinPath({}), "");
  EXPECT_EQ(joinPath({native("/game/"), "./config/../options.txt"}), native("/game/options.txt"));
}

TEST(ParentDir, IsTheFolderPart) {
  EXPECT_EQ(parentDir(native("/game/mods/a.jar")), native("/game/mods"));
  EXPECT_EQ(parentDir("a.jar"), ".");
  EXPECT_EQ(parentDir(native("/a")), native("/"));
}

#ifdef _WIN32
TEST(CleanPath, KeepsWindowsVolumes) {
  EXPECT_EQ(cleanPath("C:/Users/홍길동/../a"), "C:\\Users\\a");
  EXPECT_EQ(cleanPath("C:\\..\\a"), "C:\\a");
  // A drive without a separator names the current folder on that drive, so it must stay relative
  // and not become the root "C:\".
  EXPECT_EQ(cleanPath("C:"), "C:.");
  EXPECT_EQ(cleanPath("\\\\host\\share\\x\\..\\y"), "\\\\host\\share\\y");
  EXPECT_EQ(joinPath({"C:\\game", "C:\\Windows"}), "C:\\game\\C:\\Windows");
  EXPECT_EQ(parentDir("C:\\game\\a.jar"), "C:\\game");
}
#endif

TEST(Files, WriteCreatesAndReplaceSwapsInOneStep) {
  test::TempDir dir;
  const std::string target = dir.write("타보로/options.txt", "old");
  const std::string part = dir.at("타보로/options.txt.tmp");
  ASSERT_TRUE(writeFile(part, "new"));
  ASSERT_TRUE(replaceFile(part, target));
  EXPECT_EQ(test::readFile(target), "new");
  EXPECT_FALSE(test::pathExists(part));

  // writeFile does not make missing folders, so the parent has to exist before the call.
  EXPECT_FALSE(writeFile(dir.at("missing/folder/x"), "x"));
  EXPECT_FALSE(test::pathExists(dir.at("missing/folder/x")));
  EXPECT_FALSE(replaceFile(dir.at("nothing-here"), target));
  EXPECT_EQ(test::readFile(target), "new");
}

// The system would stop reading each path at its NUL and act on another file than the one named.
TEST(Files, APathHoldingANulIsRefused) {
  test::TempDir dir;
  const std::string target = dir.write("options.txt", "player");
  // The length 6 is needed: built from the bare literal, the string would end at the NUL and be
  // empty, leaving nul equal to target.
  const std::string nul = target + std::string("\0.part", 6);
  const std::string expectedEnd = ": 경로에 NUL 문자가 있습니다";
  const Result<void> results[] = {writeFile(nul, "x"), replaceFile(target, nul), replaceFile(nul, target),
                                  createDirs(nul)};
  for (const auto& r : results) {
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().text().ends_with(expectedEnd)) << r.error().text();
  }
  EXPECT_FALSE(readFile(nul));
  EXPECT_FALSE(readFileIfExists(nul));
  EXPECT_EQ(test::readFile(target), "player");
}

TEST(Files, CreateDirsMakesEveryParent) {
  test::TempDir dir;
  ASSERT_TRUE(createDirs(dir.at("a/b/c")));
  EXPECT_TRUE(test::pathExists(dir.at("a/b/c")));
  dir.write("file", "x");
  auto blocked = createDirs(dir.at("file/sub"));
  ASSERT_FALSE(blocked);
  EXPECT_NE(blocked.error().text().find("file"), std::string::npos);
}

// Tidying up after a failure goes on whatever it meets: a name already gone, a name listed twice, a folder that
// still holds something.
TEST(Files, RemoveQuietlyIgnoresWhatCantGo) {
  test::TempDir dir;
  const std::string a = dir.write("a.txt", "a");
  const std::string b = dir.write("b.txt", "b");
  const std::string full = parentDir(dir.write("full/kept.txt", "k"));
  ASSERT_TRUE(createDirs(dir.at("empty")));
  // The path a comes up again once it is gone, and the folder that still holds a file comes before
  // the empty one, so stopping at the first failure would leave "empty" behind.
  for (const auto& path : {a, dir.at("never-there"), b, a, full, dir.at("empty")}) removeQuietly(path);
  EXPECT_FALSE(test::pathExists(a));
  EXPECT_FALSE(test::pathExists(b));
  EXPECT_FALSE(test::pathExists(dir.at("empty")));
  EXPECT_TRUE(test::pathExists(dir.at("full/kept.txt")));
}

}  // namespace
}  // namespace tavoro
