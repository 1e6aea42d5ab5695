#pragma once
// The few SQLite C functions the read-only layer calls, as a table: natively they are the linked library's own,
// on Windows they are looked up in winsqlite3.dll at run time, so sqlite.cpp is the same code for both.

#include "base/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tavoro::sqlite_api {

// Values of SQLite's stable C interface.
constexpr int kOK = 0;
constexpr int kRow = 100;
constexpr int kDone = 101;
constexpr int kNull = 5;
constexpr int kOpenReadOnly = 0x00000001;
constexpr int kOpenNoMutex = 0x00008000;

/// The functions, with the C interface's signatures.
struct Api {
  int (*open_v2)(const char* file, sqlite3** db, int flags, const char* vfs);
  int (*close_v2)(sqlite3* db);
  const char* (*errmsg)(sqlite3* db);
  const char* (*errstr)(int code);
  int (*prepare_v2)(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** stmt, const char** tail);
  int (*finalize)(sqlite3_stmt* stmt);
  int (*bind_int64)(sqlite3_stmt* stmt, int index, long long value);
  int (*bind_text)(sqlite3_stmt* stmt, int index, const char* text, int bytes, void (*destructor)(void*));
  int (*step)(sqlite3_stmt* stmt);
  int (*column_count)(sqlite3_stmt* stmt);
  int (*column_type)(sqlite3_stmt* stmt, int i);
  const unsigned char* (*column_text)(sqlite3_stmt* stmt, int i);
  int (*column_bytes)(sqlite3_stmt* stmt, int i);
  long long (*column_int64)(sqlite3_stmt* stmt, int i);
};

/// The table, loaded on first use; fails (every time) when the system's SQLite can't be loaded.
Result<const Api*> api();

}  // namespace tavoro::sqlite_api
