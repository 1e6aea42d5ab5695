#include "sqlite_writer.h"

#include <sqlite3.h>

namespace tavoro::test {

SqliteWriter::SqliteWriter(const std::string& path) {
  sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
}

SqliteWriter::~SqliteWriter() { sqlite3_close_v2(db_); }

std::string SqliteWriter::exec(const std::string& sql) {
  if (sqlite3_errcode(db_) == SQLITE_CANTOPEN || !db_) return "cannot open";
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return "";
  std::string text = message ? message : "error";
  sqlite3_free(message);
  return text;
}

std::string writeDatabase(const std::string& path, const std::string& sql) { return SqliteWriter(path).exec(sql); }

}  // namespace tavoro::test
