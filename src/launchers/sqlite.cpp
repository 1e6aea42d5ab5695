#include "launchers/sqlite.h"

#include <utility>

#include "launchers/sqlite_api.h"

namespace tavoro {
namespace {

using sqlite_api::Api;

// Only reached through an open database or a statement, which exist only once the table has loaded.
const Api& loadedApi() { return *sqlite_api::api().value(); }

sqlite3* asDb(void* p) { return static_cast<sqlite3*>(p); }
sqlite3_stmt* asStmt(void* p) { return static_cast<sqlite3_stmt*>(p); }

Error sqliteError(void* db) { return Error(loadedApi().errmsg(asDb(db))); }

// Binding sets no message on the connection, so its failures are described by their code.
Result<void> bindResult(int rc) {
  if (rc != sqlite_api::kOK) return Error(loadedApi().errstr(rc));
  return {};
}

// SQLite's SQLITE_TRANSIENT: the library copies the bound text before the call returns.
void (*const kTransient)(void*) = reinterpret_cast<void (*)(void*)>(-1);

}  // namespace

Result<SqliteDatabase> SqliteDatabase::openReadOnly(const std::string& path) {
  auto api = sqlite_api::api();
  if (!api) return api.error();
  const Api& a = *api.value();
  sqlite3* db = nullptr;
  // A plain file name (no URI handling), read-only, never created.
  const int rc = a.open_v2(path.c_str(), &db, sqlite_api::kOpenReadOnly | sqlite_api::kOpenNoMutex, nullptr);
  if (rc != sqlite_api::kOK) {
    // SQLite hands back a connection even when opening fails; it holds the message and must be closed.
    Error error(db ? a.errmsg(db) : a.errstr(rc));
    a.close_v2(db);
    return error;
  }
  return SqliteDatabase(db);
}

Result<SqliteStatement> SqliteDatabase::prepare(std::string_view sql) const {
  sqlite3_stmt* stmt = nullptr;
  const int rc = loadedApi().prepare_v2(asDb(db_), sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != sqlite_api::kOK) {
    loadedApi().finalize(stmt);  // null when compiling failed; finalizing null is a no-op
    return sqliteError(db_);
  }
  return SqliteStatement(db_, stmt);
}

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

SqliteDatabase::~SqliteDatabase() {
  if (db_) loadedApi().close_v2(asDb(db_));
}

Result<void> SqliteStatement::bind(int index, std::int64_t value) {
  return bindResult(loadedApi().bind_int64(asStmt(stmt_), index, value));
}

Result<void> SqliteStatement::bind(int index, std::string_view text) {
  return bindResult(
      loadedApi().bind_text(asStmt(stmt_), index, text.data(), static_cast<int>(text.size()), kTransient));
}

Result<bool> SqliteStatement::step() {
  const int rc = loadedApi().step(asStmt(stmt_));
  if (rc == sqlite_api::kRow) return true;
  if (rc == sqlite_api::kDone) return false;
  return sqliteError(db_);
}

int SqliteStatement::columnCount() const { return loadedApi().column_count(asStmt(stmt_)); }

std::optional<std::string> SqliteStatement::text(int i) const {
  const Api& a = loadedApi();
  if (a.column_type(asStmt(stmt_), i) == sqlite_api::kNull) return std::nullopt;
  // The text pointer first, then its length, as SQLite's documentation orders the two calls.
  const unsigned char* p = a.column_text(asStmt(stmt_), i);
  const int n = a.column_bytes(asStmt(stmt_), i);
  if (!p) return std::string();
  return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
}

std::optional<std::int64_t> SqliteStatement::integer(int i) const {
  if (loadedApi().column_type(asStmt(stmt_), i) == sqlite_api::kNull) return std::nullopt;
  return loadedApi().column_int64(asStmt(stmt_), i);
}

std::optional<bool> SqliteStatement::flag(int i) const {
  const auto n = integer(i);
  if (!n) return std::nullopt;
  return *n != 0;
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement::~SqliteStatement() {
  if (stmt_) loadedApi().finalize(asStmt(stmt_));
}

}  // namespace tavoro
