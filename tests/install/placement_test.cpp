#include "install/placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <thread>

#include "base/paths.h"
#include "base/platform.h"
#include "base/subprocess.h"
#include "base/temp_names.h"
#include "install/apply.h"
#include "install/leftovers.h"
#include "loopback_server.h"
#include "served_entries.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using Lines = std::vector<std::string>;
using Tree = std::map<std::string, std::string>;  // relative path to content ("/" for a folder)

// Every file and folder under `root` with its content, so a test can say "exactly as before".
Tree treeOf(const std::string& root) {
  Tree tree;
  for (const auto& e : std::filesystem::recursive_directory_iterator(fsPath(root))) {
    std::string rel = pathText(e.path()).substr(root.size() + 1);
    std::replace(rel.begin(), rel.end(), '\\', '/');
    tree[rel] = e.is_directory() ? "/" : test::readFile(pathText(e.path()));
  }
  return tree;
}

void makeReadOnly(const std::string& path) {
  ASSERT_FALSE(setFileMode(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read));
}

class PlacementTest : public testing::Test {
 protected:
  File entry(const std::string& path, const std::string& body) { return entries.add(path, body, body); }

  applyOutcome apply(std::vector<File> files, std::vector<std::string> remove = {}) {
    Manifest m;
    m.Files = std::move(files);
    m.Remove = std::move(remove);
    lines.clear();
    return ApplyWith(m, game, "", {}, [this](const std::string& line) { lines.push_back(line); });
  }

  test::LoopbackServer server;
  test::TempDir tmp;
  std::string game = tmp.at("game");
  Lines lines;

 private:
  test::ServedEntries entries{server};
};

// Six updates where the fourth can't be placed: the three placed before it are taken back, the old files
// return, the removal list is not run, and nothing of this run is left in the folders.
TEST_F(PlacementTest, TheFourthOfSixBlockedLeavesAllSixAsTheyWere) {
  tmp.write("game/mods/a.jar", "old a");
  tmp.write("game/mods/c.jar", "old c");
  tmp.write("game/mods/d.jar/inside.txt", "a folder in the way");
  tmp.write("game/mods/f.jar", "old f");
  tmp.write("game/mods/gone.jar", "to be removed");
  const Tree before = treeOf(game);

  const applyOutcome out = apply({entry("mods/a.jar", "new a"), entry("mods/b.jar", "new b"),
                                  entry("mods/c.jar", "new c"), entry("mods/d.jar", "new d"),
                                  entry("config/e.json", "new e"), entry("mods/f.jar", "new f")},
                                 {"mods/gone.jar"});
  ASSERT_TRUE(out.error);
  EXPECT_EQ(out.error->text(), "mods/d.jar: 같은 이름의 폴더가 있습니다");
  EXPECT_EQ(out.result.Installed + out.result.Updated + out.result.Disabled, 0);
  EXPECT_EQ(treeOf(game), before);
}

// A game holding the fourth of six mods open: nothing changes, and the player is told to close the game.
TEST_F(PlacementTest, AFileAnotherProgramHoldsOpenLeavesAllAsTheyWere) {
  if (pathSeparator() != '\\') GTEST_SKIP() << "only Windows keeps others from renaming a file held open";
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) tmp.write("game/mods/" + std::string(name) + ".jar", "old");
  tmp.write("game/mods/gone.jar", "to be removed");
  const Tree before = treeOf(game);
  const std::string ready = tmp.at("holder-ready");
  auto holder = Process::start({joinPath({parentDir(exePath()), "file_holder.exe"}),
                                {joinPath({game, "mods", "d.jar"}), ready},
                                {}});
  ASSERT_TRUE(holder) << holder.error().text();
  for (int waited = 0; !test::pathExists(ready) && waited < 20000; waited += 50)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(test::pathExists(ready));

  std::vector<File> files;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) files.push_back(entry("mods/" + std::string(name) + ".jar", "new"));
  const applyOutcome out = apply(files, {"mods/gone.jar"});
  removeQuietly(ready);
  ASSERT_TRUE(holder.value().wait(std::chrono::seconds(30)));

  ASSERT_TRUE(out.error);
  EXPECT_EQ(out.error->text(),
            "다른 프로그램이 쓰고 있는 파일이라 바꾸지 못했습니다: mods/d.jar\n마인크래프트와 런처를 모두 닫은 뒤 다시 "
            "실행해 주세요.");
  EXPECT_EQ(treeOf(game), before);
}

// Each refusal of the file system reads as its Korean cause after the path; the system's text is in the log.
TEST_F(PlacementTest, RefusalsOfTheFileSystemNameTheirCause) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> disk;  // files written first
    const char* path;
    const char* error;
  } cases[] = {
      {"a folder where the file goes", {{"mods/x.jar/keep.txt", "k"}}, "mods/x.jar",
       "mods/x.jar: 같은 이름의 폴더가 있습니다"},
      {"a file where the mods folder goes", {{"mods", "not a folder"}}, "mods/x.jar",
       "mods/x.jar: 같은 이름의 파일이 있습니다"},
      {"a file where a folder further up goes", {{"config", "not a folder"}}, "config/deep/x.json",
       "config/deep/x.json: 같은 이름의 파일이 있습니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(fsPath(game));
    for (const auto& [rel, content] : c.disk) tmp.write(std::string("game/") + rel, content);
    const Tree before = treeOf(game);
    const applyOutcome out = apply({entry(c.path, "new")});
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->text(), c.error);
    EXPECT_EQ(treeOf(game), before);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("  오류     ", 0), 0u) << lines.back();
  }
}

// A mod the player made read-only is still the manifest's to replace, and nothing is left beside it.
TEST_F(PlacementTest, AReadOnlyManagedFileIsReplaced) {
  const std::string jar = tmp.write("game/mods/x.jar", "old");
  makeReadOnly(jar);
  const applyOutcome out = apply({entry("mods/x.jar", "new")});
  ASSERT_FALSE(out.error) << out.error->text();
  EXPECT_EQ(out.result.Updated, 1);
  EXPECT_EQ(treeOf(game), (Tree{{"mods", "/"}, {"mods/x.jar", "new"}}));
}

// A run killed while placing left some new files and the old ones set aside: the next run puts the old ones
// back before anything else, and leaves this run's own and other files alone.
TEST(PlacementRecovery, AKilledRunsSetAsideFilesAreRestored) {
  test::TempDir tmp;
  const std::string mods = tmp.at("game/mods");
  tmp.write("game/mods/a.jar", "new a, placed before the kill");
  tmp.write("game/mods/a.jar.tavoro-0123456789ab.old", "old a");
  tmp.write("game/mods/b.jar.tavoro-0123456789ab.old", "old b, set aside just before the kill");
  tmp.write("game/mods/c.jar.tavoro-0123456789ab.part", "half a download");
  tmp.write("game/mods/d.jar.old", "the player's own");
  const std::string ours = tmp.write("game/mods/e.jar", "e");
  tmp.write("game/mods/" + baseName(runTempPath(ours, ".old")), "this run's own, in use");
  Lines log;
  sweepLeftovers({mods}, [&](const std::string& line) { log.push_back(line); });
  EXPECT_EQ(treeOf(mods), (Tree{{"a.jar", "old a"},
                                {"b.jar", "old b, set aside just before the kill"},
                                {"d.jar.old", "the player's own"},
                                {"e.jar", "e"},
                                {baseName(runTempPath(ours, ".old")), "this run's own, in use"}}));
  EXPECT_EQ(log, (Lines{"  복구     " + joinPath({mods, "a.jar"}) + " (끝나지 못한 설치가 옮겨 둔 파일)",
                        "  복구     " + joinPath({mods, "b.jar"}) + " (끝나지 못한 설치가 옮겨 둔 파일)",
                        "  제거     " + joinPath({mods, "c.jar.tavoro-0123456789ab.part"}) +
                            " (끝나지 못한 설치가 남긴 임시 파일)"}));
}

}  // namespace
}  // namespace tavoro
