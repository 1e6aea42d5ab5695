/*
 * Checks a file wrapper that creates its file only when the name is free and holds it open until
 * it is closed or destroyed. The tests read the files back from a temporary folder to see what
 * reached the disk. Writing, truncating and moving all act on one open file, while creation is
 * tried on names already taken and on a name with a NUL inside.
 */
#include "base/exclusive_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/paths.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using test::pathExists;
using test::readFile;

TEST(ExclusiveFileTest, WritesAppendTruncateRestartsAndCloseIsFinal) {
  test::TempDir tmp;
  const std::string path = tmp.at("x.jar.part");
  auto file = ExclusiveFile::create(path);
  ASSERT_TRUE(file) << file.error().text();
  EXPECT_EQ(file.value().path(), path);
  ASSERT_TRUE(file.value().write("first "));
  ASSERT_TRUE(file.value().write("try"));
  // Both writes count, 6 + 3 bytes. After the truncation the next write must start at offset 0, or
  // the final text would have a gap before "again!".
  EXPECT_EQ(file.value().size(), 9u);
  ASSERT_TRUE(file.value().truncate());
  EXPECT_EQ(file.value().size(), 0u);
  ASSERT_TRUE(file.value().write("again"));
  ExclusiveFile moved = std::move(file.value());  // the moved-from one must not close the file under it
  ASSERT_TRUE(moved.write("!"));
  ASSERT_TRUE(moved.close());
  EXPECT_TRUE(moved.close());  // a no-op now
  EXPECT_FALSE(moved.write("late"));
  EXPECT_EQ(readFile(path), "again!");
}

TEST(ExclusiveFileTest, TheFileIsClosedWhenItGoesOutOfScope) {
  test::TempDir tmp;
  const std::string path = tmp.at("servers.dat.tmp");
  {
    // The result owns the file, so leaving this block is what closes it.
    auto file = ExclusiveFile::create(path);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file.value().write("bytes"));
  }
  EXPECT_EQ(readFile(path), "bytes");
  std::error_code ec;
  EXPECT_TRUE(std::filesystem::remove(fsPath(path), ec)) << ec.message();  // on Windows only once it is closed
}

// Whatever already has the name, creation fails and leaves both the name and anything it leads to as they were.
TEST(ExclusiveFileTest, NeverOpensWhatIsThereAlready) {
  test::TempDir tmp;
  const std::string outside = tmp.write("outside/profiles.json", "the player's file");
  const struct {
    const char* name;
    bool link;  // a symbolic link to `target` rather than a plain file
    const char* target;
  } cases[] = {
      {"a file of that name", false, nullptr},
      {"a link to a file elsewhere", true, "outside/profiles.json"},
      {"a link leading nowhere", true, "outside/not-there.json"},
      {"a link to a folder", true, "outside"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = tmp.at(std::string("game/") + c.name + ".part");
    ASSERT_TRUE(createDirs(parentDir(path)));
    if (!c.link) {
      tmp.write(std::string("game/") + c.name + ".part", "someone else's download");
    } else if (!test::makeSymlink(tmp.at(c.target), path)) {
      // The skip returns from the whole test, so the checks after the loop don't run either. The
      // plain-file row comes first and has been checked by then.
      GTEST_SKIP() << "no symbolic links here";
    }
    auto file = ExclusiveFile::create(path);
    ASSERT_FALSE(file);
    EXPECT_NE(file.error().text().find(path), std::string::npos) << file.error().text();
    if (!c.link) {
      EXPECT_EQ(readFile(path), "someone else's download");
    }
  }
  EXPECT_EQ(readFile(outside), "the player's file");
  // Creation that followed the dangling link would have made this file.
  EXPECT_FALSE(pathExists(tmp.at("outside/not-there.json")));
}

TEST(ExclusiveFileTest, RefusesANameHoldingANul) {
  test::TempDir tmp;
  const std::string cut = tmp.at("options.txt");
  // The length 6 takes in the NUL and the five characters of ".part"; without it the added string
  // would be empty. A system call that stopped at the NUL would create options.txt, which the last
  // check rules out.
  auto file = ExclusiveFile::create(cut + std::string("\0.part", 6));
  ASSERT_FALSE(file);
  EXPECT_FALSE(pathExists(cut));
}

}  // namespace
}  // namespace tavoro
