/*
 * Runs the read-only SQLite wrapper against a real database file, which the fixture writes before
 * each test. A test opens the file, prepares a statement on the connection, binds parameters where
 * the query has them, then steps row by row and reads columns of the current row. Failures come
 * back as results holding SQLite's own text, so the tests compare exact messages and pin down the
 * stage at which each one appears.
 */
#include "launchers/sqlite.h"

#include <gtest/gtest.h>

#include "sqlite_writer.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

class SqliteTest : public ::testing::Test {
 protected:
  // The rows hold values that are easily confused: 9007199254740993 is 2^53 + 1, which a double
  // would round to 9007199254740992, and row 3 has NULLs where row 4 has an empty string and a
  // zero.
  void SetUp() override {
    ASSERT_EQ(test::writeDatabase(file, R"(
      CREATE TABLE t (id INTEGER, name TEXT, big INTEGER, on_off INTEGER);
      INSERT INTO t VALUES (1, 'alpha', 9007199254740993, 1);
      INSERT INTO t VALUES (2, '홍길동', -5, 0);
      INSERT INTO t VALUES (3, NULL, NULL, NULL);
      INSERT INTO t VALUES (4, '', 0, 7);)"),
              "");
  }
  // Must stay above file, whose initialiser calls dir.at(): members are initialised in order of
  // declaration.
  test::TempDir dir;
  std::string file = dir.at("t.db");
};

TEST_F(SqliteTest, ReadsTextsIntegersFlagsAndNulls) {
  auto db = SqliteDatabase::openReadOnly(file);
  ASSERT_TRUE(db) << db.error().text();
  auto stmt = db.value().prepare("SELECT id, name, big, on_off FROM t ORDER BY id");
  ASSERT_TRUE(stmt) << stmt.error().text();
  SqliteStatement& s = stmt.value();
  EXPECT_EQ(s.columnCount(), 4);
  struct Row {
    std::optional<std::string> name;
    std::optional<std::int64_t> big;
    // Row 4 stores 7 and still expects true; NULL has to stay distinct from false.
    std::optional<bool> flag;
  } want[] = {{"alpha", 9007199254740993, true},
              {"홍길동", -5, false},
              {std::nullopt, std::nullopt, std::nullopt},
              {"", 0, true}};
  for (const auto& w : want) {
    SCOPED_TRACE(w.name.value_or("<null>"));
    auto row = s.step();
    ASSERT_TRUE(row) << row.error().text();
    ASSERT_TRUE(row.value());
    EXPECT_EQ(s.text(1), w.name);
    EXPECT_EQ(s.integer(2), w.big);
    EXPECT_EQ(s.flag(3), w.flag);
  }
  // Stepping past the last row is a success holding false, not an error.
  auto end = s.step();
  ASSERT_TRUE(end);
  EXPECT_FALSE(end.value());
}

TEST_F(SqliteTest, BindsIntegerAndTextParameters) {
  auto db = SqliteDatabase::openReadOnly(file);
  ASSERT_TRUE(db);
  auto stmt = db.value().prepare("SELECT id FROM t WHERE big = ? OR name = ? ORDER BY id");
  ASSERT_TRUE(stmt);
  // Parameters count from 1, unlike the columns, so 3 is one past the two placeholders.
  const auto outOfRange = stmt.value().bind(3, std::int64_t{1});
  ASSERT_FALSE(outOfRange);
  EXPECT_EQ(outOfRange.error().text(), "column index out of range");
  ASSERT_TRUE(stmt.value().bind(1, std::int64_t{9007199254740993}));
  std::string name = "홍길동";
  ASSERT_TRUE(stmt.value().bind(2, std::string_view(name)));
  name = "overwritten";  // the bound text is SQLite's own copy
  std::vector<std::int64_t> ids;
  // An error ends this loop just as the last row does; an early one shows up as missing ids below.
  // Row 1 matches by big, row 2 by name.
  for (auto row = stmt.value().step(); row && row.value(); row = stmt.value().step())
    ids.push_back(*stmt.value().integer(0));
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(SqliteTest, FailuresCarrySqlitesMessage) {
  auto db = SqliteDatabase::openReadOnly(file);
  ASSERT_TRUE(db);
  const auto noTable = db.value().prepare("SELECT x FROM missing");
  ASSERT_FALSE(noTable);
  EXPECT_EQ(noTable.error().text(), "no such table: missing");

  // Read-only: the connection can't change the file.
  auto write = db.value().prepare("DELETE FROM t");
  // Preparing the DELETE succeeds; the refusal comes at the first step, when the statement tries
  // to write.
  ASSERT_TRUE(write);
  const auto stepped = write.value().step();
  ASSERT_FALSE(stepped);
  EXPECT_EQ(stepped.error().text(), "attempt to write a readonly database");

  const auto missing = SqliteDatabase::openReadOnly(dir.at("missing.db"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().text(), "unable to open database file");
  EXPECT_FALSE(test::pathExists(dir.at("missing.db")));  // opening never creates

  auto notDb = SqliteDatabase::openReadOnly(dir.write("text.db", "just some text, long enough to be a header....."
                                                                 "............................................"));
  ASSERT_TRUE(notDb);  // SQLite reads the header only when a statement needs it
  const auto garbage = notDb.value().prepare("SELECT 1 FROM sqlite_master");
  ASSERT_FALSE(garbage);
  EXPECT_EQ(garbage.error().text(), "file is not a database");
}

}  // namespace
}  // namespace tavoro
