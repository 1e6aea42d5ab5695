#pragma once
// Builds SQLite database files for the tests, which need to write what the program itself only ever reads.

#include <string>

struct sqlite3;

namespace tavoro::test {

/// A read-write connection to a database file (created when missing), closed when it goes away.
class SqliteWriter {
 public:
  explicit SqliteWriter(const std::string& path);
  ~SqliteWriter();
  SqliteWriter(const SqliteWriter&) = delete;
  SqliteWriter& operator=(const SqliteWriter&) = delete;
  /// Runs the statements of `sql`; "" on success, else SQLite's message.
  std::string exec(const std::string& sql);

 private:
  sqlite3* db_ = nullptr;
};

/// Writes a database file at `path` with the statements of `sql` and closes it; "" on success, else the message.
std::string writeDatabase(const std::string& path, const std::string& sql);

}  // namespace tavoro::test
