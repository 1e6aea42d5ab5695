/*
 * Fills the function table from the SQLite library linked into the program, so getting it cannot
 * fail.
 */
#include <sqlite3.h>

#include "launchers/sqlite_api.h"

namespace tavoro::sqlite_api {

Result<const Api*> api() {
  // Entries are positional and must follow Api's field order; swapping same-signature ones, such
  // as column_type and column_bytes, would still compile.
  static const Api table{sqlite3_open_v2,  sqlite3_close_v2,     sqlite3_errmsg,      sqlite3_errstr,
                         sqlite3_prepare_v2, sqlite3_finalize,   sqlite3_bind_int64,  sqlite3_bind_text,
                         sqlite3_step,     sqlite3_column_count, sqlite3_column_type, sqlite3_column_text,
                         sqlite3_column_bytes, sqlite3_column_int64};
  return &table;
}

}  // namespace tavoro::sqlite_api
