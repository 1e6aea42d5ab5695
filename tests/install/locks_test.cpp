#include "install/locks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/paths.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

// The game folder's lock in every kind of folder it may meet: taken, and gone again once released.
TEST(GameFolderLock, IsTakenAndRemovedInShortLongAndStaleCases) {
  struct Case {
    const char* name;
    std::string folder;  // relative to the temporary folder
    bool stale;          // a killed run's lock file is there first
  } cases[] = {
      {"a fresh folder", "game", false},
      {"a killed run's lock file", "game", true},
      {"a folder past 260 characters", std::string("deep/") + std::string(120, 'a') + "/" + std::string(120, 'b') +
                                           "/" + std::string(40, 'c'),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir tmp;
    const std::string game = tmp.at(c.folder);
    const std::string file = joinPath({game, kGameFolderLockName});
    if (c.stale) tmp.write(c.folder + "/" + kGameFolderLockName, "left behind");
    {
      auto lock = lockGameFolder(game);
      ASSERT_TRUE(lock) << lock.error().text();
      EXPECT_TRUE(exists(file));
      auto second = HeldLock::takeFile(file);
      ASSERT_TRUE(second) << second.error().text();
      EXPECT_FALSE(second.value().lock);
      EXPECT_FALSE(second.value().notAFile);
    }
    EXPECT_FALSE(exists(file));
  }
}

// A folder or a link where the lock file goes is nobody's lock: never followed, written or removed.
TEST(GameFolderLock, ANameThatIsNotARegularFileIsLeftAlone) {
  const std::string text = "게임 폴더의 잠금 파일(tavoro-install.lock)을 쓸 수 없습니다.\n그 파일을 지운 뒤 다시 실행해 주세요.";
  test::TempDir tmp;
  const std::string game = tmp.at("game");
  const std::string lockName = joinPath({game, kGameFolderLockName});

  tmp.write("game/tavoro-install.lock/inside.txt", "a folder");
  auto folder = lockGameFolder(game);
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error().text(), text);
  EXPECT_TRUE(exists(joinPath({lockName, "inside.txt"})));
  std::filesystem::remove_all(fsPath(lockName));

  const std::string target = tmp.write("notes.txt", "the player's notes");
  std::error_code ec;
  std::filesystem::create_symlink(fsPath(target), fsPath(lockName), ec);
  if (ec || std::filesystem::symlink_status(fsPath(lockName)).type() != std::filesystem::file_type::symlink)
    GTEST_SKIP() << "no links here (wine makes none; the end-to-end scenario plants one)";
  auto link = lockGameFolder(game);
  ASSERT_FALSE(link);
  EXPECT_EQ(link.error().text(), text);
  EXPECT_EQ(test::readFile(target), "the player's notes");
}

}  // namespace
}  // namespace tavoro
