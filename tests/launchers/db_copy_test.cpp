/*
 * Checks plain file copying, self-removing temporary folders and the copying of a database with
 * its side files, against real files on disk. The fixture points the temporary-folder variables at
 * a folder of its own, so what TempFolder creates can be found and checked. Failures come back as
 * results that convert to false, and the copy errors have to name the path concerned.
 */
#include "launchers/db_copy.h"

#include <gtest/gtest.h>

#include "base/paths.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

class DbCopyTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  // The temporary folder of the code under test, private to this test.
  std::string temp = dir.write("tmp/.keep", "");
  // These follow dir because their values are built from it, and members are initialised in order
  // of declaration.
  test::ScopedEnv tmpdir{"TMPDIR", dir.at("tmp")};
  test::ScopedEnv tmp{"TMP", dir.at("tmp")};
  test::ScopedEnv tempVar{"TEMP", dir.at("tmp")};
};

TEST_F(DbCopyTest, CopyPlainFileCopiesEveryByteAndTruncatesTheDestination) {
  // The length 21 counts the literal's own closing NUL. It has to be given because the text holds
  // a NUL after the 3, where a plain C string would end at 15 bytes.
  const std::string bytes("SQLite format 3\0\x01\xff\r\n", 21);
  const std::string source = dir.write("a.db", bytes);
  // The old content is longer than the 21 new bytes, so a copy that merely overwrote the start
  // would leave x's behind.
  const std::string dest = dir.write("copy.db", std::string(100000, 'x'));
  ASSERT_TRUE(copyPlainFile(source, dest));
  EXPECT_EQ(test::readFile(dest), bytes);

  const std::string big(200000, 'b');  // more than one chunk
  ASSERT_TRUE(copyPlainFile(dir.write("big", big), dest));
  EXPECT_EQ(test::readFile(dest), big);
}

TEST_F(DbCopyTest, CopyPlainFileFailsForAMissingSourceOrAnUnwritableDestination) {
  const auto missing = copyPlainFile(dir.at("none.db"), dir.at("copy.db"));
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().text().find(dir.at("none.db")), std::string::npos) << missing.error().text();
  // A failed copy must not leave an empty destination behind.
  EXPECT_FALSE(test::pathExists(dir.at("copy.db")));

  const auto unwritable = copyPlainFile(dir.write("a.db", "x"), dir.at("no/such/folder/copy.db"));
  ASSERT_FALSE(unwritable);
  EXPECT_NE(unwritable.error().text().find("copy.db"), std::string::npos) << unwritable.error().text();
}

TEST_F(DbCopyTest, TempFoldersAreUniqueAndRemovedWithTheirContent) {
  // Kept outside the block because the path is checked again once the folder objects are gone.
  std::string first;
  {
    auto a = TempFolder::create("tavoro-modrinth-");
    auto b = TempFolder::create("tavoro-modrinth-");
    ASSERT_TRUE(a && b);
    first = a.value().path();
    EXPECT_NE(first, b.value().path());
    EXPECT_EQ(parentDir(first), cleanPath(dir.at("tmp")));
    EXPECT_EQ(baseName(first).rfind("tavoro-modrinth-", 0), 0u) << first;
    ASSERT_TRUE(writeFile(joinPath({first, "app.db"}), "x"));
    TempFolder moved(std::move(a).value());  // the moved-from object must not remove it
    EXPECT_TRUE(test::pathExists(joinPath({first, "app.db"})));
  }
  EXPECT_FALSE(test::pathExists(first));
  EXPECT_FALSE(test::pathExists(dir.at("tmp/" + baseName(first))));
}

TEST_F(DbCopyTest, TempFolderFailsWhenTheTemporaryFolderIsMissing) {
  // These replace the fixture's values until the test ends. Nothing creates the folder they name,
  // so create must fail instead of making the missing parent.
  test::ScopedEnv a{"TMPDIR", dir.at("gone")}, b{"TMP", dir.at("gone")}, c{"TEMP", dir.at("gone")};
  EXPECT_FALSE(TempFolder::create("tavoro-modrinth-"));
}

TEST_F(DbCopyTest, CopyDatabaseTakesTheSideFilesThatExist) {
  struct Case {
    const char* name;
    std::vector<std::string> present;
  } cases[] = {
      {"database alone", {""}},
      {"with write-ahead log", {"", "-wal"}},
      {"with log and index", {"", "-wal", "-shm"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir app, into;
    // The content names its file, so a log copied under the index's name would show.
    for (const auto& suffix : c.present) app.write("app.db" + suffix, "bytes of app.db" + suffix);
    const auto copy = copyDatabase(app.path(), "app.db", into.path());
    ASSERT_TRUE(copy) << copy.error().text();
    EXPECT_EQ(copy.value(), into.at("app.db"));
    for (const char* suffix : {"", "-wal", "-shm"}) {
      const bool present = std::find(c.present.begin(), c.present.end(), suffix) != c.present.end();
      // readFile gives <missing> for a file that isn't there, so the first case also proves that
      // no empty app.db-wal or app.db-shm is made.
      EXPECT_EQ(test::readFile(into.at(std::string("app.db") + suffix)),
                present ? "bytes of app.db" + std::string(suffix) : "<missing>")
          << suffix;
    }
  }
}

TEST_F(DbCopyTest, CopyDatabaseFailsWithoutTheDatabaseItself) {
  test::TempDir app, into;
  app.write("app.db-wal", "log");
  EXPECT_FALSE(copyDatabase(app.path(), "app.db", into.path()));
}

}  // namespace
}  // namespace tavoro
