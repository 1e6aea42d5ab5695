/*
 * Checks the life of a temporary file: createTempFile puts an empty file with a fresh name into
 * the folder tempDir() reports, and RemoveOnExit deletes the listed files when its scope ends. The
 * tests steer the folder through environment variables, so those overrides must be in place before
 * createTempFile is called.
 */
#include "base/temp_file.h"

#include <gtest/gtest.h>

#include <set>

#include "base/paths.h"
#include "base/platform.h"
#include "base/strutil.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

// tempDir() follows TMPDIR on POSIX and TMP on Windows.
struct TempHere {
  // Declared first because the initialisers below read its path. Members are destroyed in reverse
  // order, so the folder outlives both overrides.
  test::TempDir dir;
  test::ScopedEnv tmpdir{"TMPDIR", dir.path()};
  test::ScopedEnv tmp{"TMP", dir.path()};
};

TEST(TempFileTest, NamesFollowThePatternAndNeverRepeat) {
  TempHere here;
  const struct {
    const char* pattern;
    const char* prefix;
    const char* suffix;
  } cases[] = {
      {"tavoro-*.ps1", "tavoro-", ".ps1"},
      {"tavoro-icon-*.png", "tavoro-icon-", ".png"},
      {"tavoro-*", "tavoro-", ""},
      {"tavoro-plain", "tavoro-plain", ""},
  };
  // Shared by all patterns: 4 patterns with 20 files each must give 80 different paths.
  std::set<std::string> seen;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    for (int i = 0; i < 20; ++i) {
      auto made = createTempFile(c.pattern);
      ASSERT_TRUE(made) << made.error().text();
      EXPECT_EQ(parentDir(made.value()), cleanPath(here.dir.path()));
      const std::string name = baseName(made.value());
      EXPECT_TRUE(startsWith(name, c.prefix) && endsWith(name, c.suffix)) << name;
      // Something must have been added to the fixed parts. A pattern without "*", such as
      // "tavoro-plain", gets it at the end.
      EXPECT_GT(name.size(), std::string(c.prefix).size() + std::string(c.suffix).size());
      EXPECT_EQ(test::readFile(made.value()), "");
      EXPECT_TRUE(seen.insert(made.value()).second) << "repeated " << made.value();
    }
  }
}

TEST(TempFileTest, MissingTemporaryFolderFails) {
  test::TempDir dir;
  const std::string missing = dir.at("gone");
  test::ScopedEnv tmpdir("TMPDIR", missing);
  test::ScopedEnv tmp("TMP", missing);
  auto made = createTempFile("tavoro-*.ps1");
  ASSERT_FALSE(made);
  EXPECT_NE(made.error().text().find("gone"), std::string::npos) << made.error().text();
  // A missing folder is reported, not created on the way.
  EXPECT_FALSE(test::pathExists(missing));
}

TEST(TempFileTest, RemoveOnExitDeletesItsFiles) {
  test::TempDir dir;
  const std::string a = dir.write("a.txt", "a");
  const std::string kept = dir.write("kept.txt", "k");
  {
    // The path that does not exist must not disturb the cleanup of the real one.
    const RemoveOnExit cleanup{{a, dir.at("never-there")}};
    EXPECT_TRUE(test::pathExists(a));
  }
  EXPECT_FALSE(test::pathExists(a));
  EXPECT_TRUE(test::pathExists(kept));
}

}  // namespace
}  // namespace tavoro
