#include "install/leftovers.h"

#include <gtest/gtest.h>

#include "base/paths.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using Lines = std::vector<std::string>;

File entry(const std::string& path, const std::string& loader = "") {
  File f;
  f.Path = path;
  f.Loader = loader;
  return f;
}

TEST(LeftoversTest, TheFoldersAreThoseTheInstallWritesEachOnce) {
  test::TempDir tmp;
  const std::string game = tmp.at("game");
  Target t;
  t.ModsDir = tmp.at("instance/mods");
  t.MirrorModsDirs = {tmp.at("mirror/mods")};
  Manifest m;
  m.Files = {entry("mods/a.jar"),
             entry("mods/sub/b.jar"),
             entry("config/x/y.json"),
             entry("config/z.json"),
             entry("shaders/forge.zip", "forge"),
             entry("options.txt")};
  EXPECT_EQ(installFolders(m, t, game), (Lines{game, t.ModsDir, t.MirrorModsDirs[0], joinPath({t.ModsDir, "sub"}),
                                               joinPath({game, "config", "x"}), joinPath({game, "config"})}));
}

TEST(LeftoversTest, AFolderBehindALinkLeadingOutIsLeftAlone) {
  test::TempDir tmp;
  const std::string game = tmp.at("game");
  const std::string foreign = tmp.write("outside/notes.txt.tavoro-0123456789ab.tmp", "not ours to judge");
  ASSERT_TRUE(createDirs(game));
  if (!test::makeSymlink(tmp.at("outside"), joinPath({game, "config"}))) GTEST_SKIP() << "no symbolic links here";
  Manifest m;
  m.Files = {entry("config/z.json")};
  const Lines folders = installFolders(m, Target{}, game);
  EXPECT_EQ(folders, (Lines{game, joinPath({game, "mods"})}));
  sweepLeftovers(folders, [](const std::string&) {});
  EXPECT_TRUE(test::pathExists(foreign));
}

TEST(LeftoversTest, SweepRemovesKilledRunsFilesAndLogsEach) {
  test::TempDir tmp;
  const std::string part = tmp.write("game/mods/a.jar.tavoro-0123456789ab.part", "half");
  const std::string kept = tmp.write("game/mods/a.jar.part", "someone else's");
  const std::string record = tmp.write("game/config/tavoro-optional.json.tavoro-ffffffffffff.tmp", "half");
  Lines lines;
  sweepLeftovers({tmp.at("game/mods"), tmp.at("game/config"), tmp.at("game/missing")},
                 [&](const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(lines, (Lines{"  제거     " + part + " (끝나지 못한 설치가 남긴 임시 파일)",
                          "  제거     " + record + " (끝나지 못한 설치가 남긴 임시 파일)"}));
  EXPECT_FALSE(test::pathExists(part));
  EXPECT_FALSE(test::pathExists(record));
  EXPECT_TRUE(test::pathExists(kept));
}

}  // namespace
}  // namespace tavoro
