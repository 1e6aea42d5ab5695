/*
 * Covers the names given to files while they are being written and the later sweep of those that
 * an ended run left behind. runTempPath puts the process's run tag into a name, isRunTempName
 * recognises that shape whichever run made it, and removeLeftoverTemps deletes matching files in
 * one folder except those with the current tag. The sweep therefore depends on the tag staying the
 * same within a process and differing between processes.
 */
#include "base/temp_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "base/paths.h"
#include "base/subprocess.h"
#include "fake_powershell.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using test::pathExists;
using test::readFile;

TEST(TempNamesTest, TheRunTagIsFixedForTheProcessAndDiffersBetweenRuns) {
  EXPECT_TRUE(std::regex_match(runTag(), std::regex("tavoro-[0-9a-f]{12}"))) << runTag();
  // Equal addresses show that each call returns the same object, not merely equal text, so the tag
  // cannot change between two uses.
  EXPECT_EQ(&runTag(), &runTag());
  EXPECT_EQ(runTempPath("mods/x.jar", ".part"), "mods/x.jar." + runTag() + ".part");
  EXPECT_TRUE(isRunTempName(baseName(runTempPath("options.txt", ".tmp"))));

  Command c;
  c.program = test::fakePowerShellPath();
  c.env = {{"TAVORO_FAKE_PS", "runtag"}};
  // Starts with this process's own tag, so each child is compared with it and with the children
  // before it: four tags that must all differ.
  std::vector<std::string> tags{runTag() + "\n"};
  for (int i = 0; i < 3; ++i) {
    auto done = runProcess(c, std::chrono::seconds(30));
    ASSERT_TRUE(done) << done.error().text();
    EXPECT_TRUE(std::find(tags.begin(), tags.end(), done.value().out) == tags.end()) << done.value().out;
    tags.push_back(done.value().out);
  }
}

TEST(TempNamesTest, RecognisesOnlyOurShapeOfName) {
  const struct {
    const char* name;
    bool ours;
  } cases[] = {
      {"x.jar.tavoro-0123456789ab.part", true},
      {"options.txt.tavoro-ffffffffffff.tmp", true},
      {"a.tavoro-000000000000.tmp", true},
      {".tavoro-0123456789ab.part", false},        // no name before the tag
      {"x.jar.tavoro-0123456789AB.part", false},   // upper-case digits are not ours
      {"x.jar.tavoro-0123456789a.part", false},    // 11 digits
      {"x.jar.tavoro-0123456789abc.part", false},  // 13 digits
      {"x.jar.tavoro-0123456789ag.part", false},
      {"x.jar.tavoro-0123456789ab.partial", false},
      {"x.jar.tavoro-0123456789ab", false},
      {"x.jartavoro-0123456789ab.part", false},
      {"x.jar.part", false},  // another program's download, or the player's
      {"options.txt.tavoro.part", false},
      {"servers.dat.tmp", false},
      {"x.jar", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isRunTempName(c.name), c.ours) << c.name;
}

TEST(TempNamesTest, RemovesOtherRunsLeftoversOnlyInThatFolder) {
  test::TempDir tmp;
  const std::string mods = tmp.at("mods");
  const std::string killedRun = tmp.write("mods/x.jar.tavoro-0123456789ab.part", "half");
  const std::string killedReplace = tmp.write("mods/y.jar.tavoro-aaaaaaaaaaaa.tmp", "half");
  // Carries the current run's tag, so it has the right shape for removal and must still stay, as
  // this process may be writing it.
  const std::string ours = tmp.write("mods/" + baseName(runTempPath("z.jar", ".part")), "being written");
  // The link's target has to stay last, because kept.back() is what the link below points to.
  const std::vector<std::string> kept = {
      tmp.write("mods/x.jar", "jar"),
      tmp.write("mods/x.jar.part", "not our naming"),
      tmp.write("mods/sub/x.jar.tavoro-0123456789ab.part", "another folder"),
      tmp.write("elsewhere.tavoro-0123456789ab.part", "the link's target"),
  };
  // The name matches but it is a folder, and the sweep takes files and links only.
  ASSERT_TRUE(createDirs(tmp.at("mods/folder.tavoro-0123456789ab.part")));
  const std::string link = tmp.at("mods/link.tavoro-bbbbbbbbbbbb.part");
  // Making a symbolic link can be refused, for example on Windows without the needed privilege;
  // the link is then left out of the expected list.
  const bool linked = test::makeSymlink(kept.back(), link);

  auto removed = removeLeftoverTemps(mods);
  // Both lists are sorted because the order in which a folder is listed is not fixed.
  std::sort(removed.begin(), removed.end());
  std::vector<std::string> expected = {killedRun, killedReplace};
  if (linked) expected.push_back(link);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(removed, expected);
  // is_symlink looks at the entry itself, so a link left behind shows up even if its target is
  // gone.
  for (const auto& gone : expected) EXPECT_FALSE(pathExists(gone) || std::filesystem::is_symlink(fsPath(gone)));
  EXPECT_EQ(readFile(ours), "being written");
  for (const auto& file : kept) EXPECT_TRUE(pathExists(file)) << file;
  EXPECT_TRUE(pathExists(tmp.at("mods/folder.tavoro-0123456789ab.part")));

  // A missing folder counts as having nothing to remove.
  EXPECT_TRUE(removeLeftoverTemps(tmp.at("no such folder")).empty());
}

}  // namespace
}  // namespace tavoro
