#include "base/win32.h"
#include "launchers/sqlite_api.h"

namespace tavoro::sqlite_api {
namespace {

// Only the system folder is searched: an installer is usually run from the Downloads folder, where a planted
// winsqlite3.dll beside it (or in the current folder) would otherwise be loaded and run.
Result<HMODULE> loadSystemSqlite() {
  // A missing DLL must come back as an error, never as a system dialog in front of the player.
  DWORD oldMode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
  HMODULE module = LoadLibraryExW(L"winsqlite3.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  const DWORD code = GetLastError();
  SetThreadErrorMode(oldMode, nullptr);
  if (!module) return Error("이 PC 의 SQLite(winsqlite3.dll)를 불러오지 못했습니다 (" +
                            windowsErrorText("LoadLibraryExW", code) + ")");
  return module;
}

template <class F>
bool resolve(HMODULE module, const char* name, F& slot) {
  slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return slot != nullptr;
}

Result<Api> loadApi() {
  auto module = loadSystemSqlite();
  if (!module) return module.error();
  const HMODULE m = module.value();
  Api t{};
  const struct {
    const char* name;
    bool found;
  } lookups[] = {
      {"sqlite3_open_v2", resolve(m, "sqlite3_open_v2", t.open_v2)},
      {"sqlite3_close_v2", resolve(m, "sqlite3_close_v2", t.close_v2)},
      {"sqlite3_errmsg", resolve(m, "sqlite3_errmsg", t.errmsg)},
      {"sqlite3_errstr", resolve(m, "sqlite3_errstr", t.errstr)},
      {"sqlite3_prepare_v2", resolve(m, "sqlite3_prepare_v2", t.prepare_v2)},
      {"sqlite3_finalize", resolve(m, "sqlite3_finalize", t.finalize)},
      {"sqlite3_bind_int64", resolve(m, "sqlite3_bind_int64", t.bind_int64)},
      {"sqlite3_bind_text", resolve(m, "sqlite3_bind_text", t.bind_text)},
      {"sqlite3_step", resolve(m, "sqlite3_step", t.step)},
      {"sqlite3_column_count", resolve(m, "sqlite3_column_count", t.column_count)},
      {"sqlite3_column_type", resolve(m, "sqlite3_column_type", t.column_type)},
      {"sqlite3_column_text", resolve(m, "sqlite3_column_text", t.column_text)},
      {"sqlite3_column_bytes", resolve(m, "sqlite3_column_bytes", t.column_bytes)},
      {"sqlite3_column_int64", resolve(m, "sqlite3_column_int64", t.column_int64)},
  };
  for (const auto& l : lookups) {
    if (!l.found)
      return Error(std::string("이 PC 의 SQLite(winsqlite3.dll)에 ") + l.name + " 함수가 없습니다");
  }
  return t;
}

}  // namespace

Result<const Api*> api() {
  // Loaded once per process; the module stays loaded until the process ends.
  static const Result<Api> loaded = loadApi();
  if (!loaded) return loaded.error();
  return &loaded.value();
}

}  // namespace tavoro::sqlite_api
