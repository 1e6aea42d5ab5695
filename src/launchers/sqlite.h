#pragma once
// Read-only access to SQLite databases, over the system's SQLite: libsqlite3 natively, the winsqlite3.dll that
// Windows ships (loaded from the system folder only) on Windows. Only private copies are opened.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tavoro {

class SqliteStatement;

/// A read-only connection to one database file; closed when it goes away. Move-only.
class SqliteDatabase {
 public:
  /// Opens the file at the UTF-8 `path` read-only (it must exist); fails with SQLite's message, or on Windows
  /// when the system has no SQLite.
  static Result<SqliteDatabase> openReadOnly(const std::string& path);
  /// Compiles one statement; fails with SQLite's message ("no such table: …", "file is not a database").
  Result<SqliteStatement> prepare(std::string_view sql) const;

  SqliteDatabase(SqliteDatabase&& other) noexcept;
  SqliteDatabase& operator=(SqliteDatabase&&) = delete;
  SqliteDatabase(const SqliteDatabase&) = delete;
  ~SqliteDatabase();

 private:
  explicit SqliteDatabase(void* db) : db_(db) {}
  void* db_;
};

/// A compiled statement, finalized when it goes away; it must not outlive its database. Move-only.
class SqliteStatement {
 public:
  /// Binds an integer to the 1-based parameter `index`; fails with SQLite's message.
  Result<void> bind(int index, std::int64_t value);
  /// Binds a text (copied) to the 1-based parameter `index`; fails with SQLite's message.
  Result<void> bind(int index, std::string_view text);
  /// Moves to the next row: true on a row, false after the last one; fails with SQLite's message.
  Result<bool> step();

  /// The number of columns of a result row.
  int columnCount() const;
  /// Column `i` (0-based) of the current row as text, or none when it is NULL.
  std::optional<std::string> text(int i) const;
  /// Column `i` of the current row as a 64-bit integer, or none when it is NULL.
  std::optional<std::int64_t> integer(int i) const;
  /// Column `i` of the current row as a flag (any non-zero integer is true), or none when it is NULL.
  std::optional<bool> flag(int i) const;

  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&&) = delete;
  SqliteStatement(const SqliteStatement&) = delete;
  ~SqliteStatement();

 private:
  friend class SqliteDatabase;
  SqliteStatement(void* db, void* stmt) : db_(db), stmt_(stmt) {}
  void* db_;
  void* stmt_;
};

}  // namespace tavoro
