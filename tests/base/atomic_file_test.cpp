#include "base/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "base/paths.h"
#include "base/platform.h"
#include "base/temp_names.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using test::readFile;

// The names in a folder, so a test sees that no temporary file of any name stayed behind.
std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(fsPath(dir)))
    names.push_back(pathText(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicFileTest, ReplacesOrCreatesWithoutLeavingTheTemporaryFile) {
  test::TempDir tmp;
  const std::string existing = tmp.write("options.txt", "old text that is longer\n");
  ASSERT_TRUE(writeFileAtomic(existing, "new\n"));
  EXPECT_EQ(readFile(existing), "new\n");
  EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"options.txt"});

  const std::string fresh = tmp.at("made/on the way/servers.dat");
  ASSERT_TRUE(writeFileAtomic(fresh, "bytes", ".tmp"));
  EXPECT_EQ(readFile(fresh), "bytes");
  EXPECT_EQ(namesIn(parentDir(fresh)), std::vector<std::string>{"servers.dat"});
}

// The new file has the old one's mode: on Windows its read-only attribute, natively its permission bits.
TEST(AtomicFileTest, TheReplacementKeepsTheModeOfTheFileItReplaces) {
  using std::filesystem::perms;
  const perms readOnly = perms::owner_read | perms::group_read | perms::others_read;
  for (const perms mode : {readOnly, perms::owner_read | perms::owner_write, perms::owner_all | perms::group_read}) {
    SCOPED_TRACE(static_cast<int>(mode));
    test::TempDir tmp;
    const std::string dest = tmp.write("options.txt", "old");
    ASSERT_FALSE(setFileMode(dest, mode));
    const perms before = fileMode(dest).value();
    ASSERT_TRUE(writeFileAtomic(dest, "new"));
    EXPECT_EQ(readFile(dest), "new");
    EXPECT_EQ(fileMode(dest), before);
    EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"options.txt"});
    (void)setFileMode(dest, perms::owner_read | perms::owner_write);  // so the folder can go
  }
}

TEST(AtomicFileTest, FailedRenameRemovesTheTemporaryFile) {
  test::TempDir tmp;
  const std::string dest = tmp.write("options.txt/inside", "x");  // a non-empty folder where the file should be
  const std::string folder = parentDir(dest);
  auto written = writeFileAtomic(folder, "new\n");
  ASSERT_FALSE(written);
  EXPECT_FALSE(written.error().text().empty());
  EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"options.txt"});
  EXPECT_EQ(readFile(dest), "x");
}

// What killed runs left for this file goes; temporary files of other files are theirs to clean up.
TEST(AtomicFileTest, RemovesKilledRunsTemporaryFilesOfTheSameFile) {
  test::TempDir tmp;
  tmp.write("launcher_profiles.json.tavoro-0123456789ab.tmp", "half");
  tmp.write("launcher_profiles.json.tavoro-aaaaaaaaaaaa.part", "half");
  tmp.write("launcher_profiles.json.bak.tavoro-0123456789ab.tmp", "another file's");
  tmp.write("launcher_profiles.json.tmp", "not our naming");
  ASSERT_TRUE(writeFileAtomic(tmp.at("launcher_profiles.json"), "{}", ".tmp"));
  EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"launcher_profiles.json",
                                                           "launcher_profiles.json.bak.tavoro-0123456789ab.tmp",
                                                           "launcher_profiles.json.tmp"}));
}

// A link planted at the temporary name (another user guessing it, say) is neither written through nor replaced.
TEST(AtomicFileTest, NeverWritesThroughALinkAtTheTemporaryName) {
  test::TempDir tmp;
  const std::string victim = tmp.write("elsewhere/important.txt", "keep me");
  const std::string dest = tmp.write("game/options.txt", "player's settings");
  if (!test::makeSymlink(victim, runTempPath(dest, ".part"))) GTEST_SKIP() << "no symbolic links here";
  ASSERT_FALSE(writeFileAtomic(dest, "new"));
  EXPECT_EQ(readFile(victim), "keep me");
  EXPECT_EQ(readFile(dest), "player's settings");
  EXPECT_TRUE(std::filesystem::is_symlink(fsPath(runTempPath(dest, ".part"))));  // not ours to remove
}

}  // namespace
}  // namespace tavoro
