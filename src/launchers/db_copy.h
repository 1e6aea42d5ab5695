#pragma once
// Launcher databases are only ever read from a private copy: the launcher may be running and writing them, and
// opening its own file could lock it or, through SQLite's recovery, change it. These helpers make the copy.

#include <string>
#include <string_view>

#include "base/result.h"

namespace tavoro {

/// Copies the bytes of `source` into `destination`, created or truncated; fails with the system's text (the
/// destination's close error included); the source is closed on every path.
Result<void> copyPlainFile(const std::string& source, const std::string& destination);

/// A newly created folder with a unique name in the temporary folder, removed with everything in it when the
/// object goes away. Move-only.
class TempFolder {
 public:
  /// Creates `tempDir()` + `prefix` + a unique suffix; fails with the system's text.
  static Result<TempFolder> create(std::string_view prefix);
  TempFolder(TempFolder&& other) noexcept;
  TempFolder& operator=(TempFolder&&) = delete;
  TempFolder(const TempFolder&) = delete;
  ~TempFolder();
  /// The folder's UTF-8 path.
  const std::string& path() const { return path_; }

 private:
  explicit TempFolder(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

/// Copies the database `dir` + `name` into the folder `into` under the same name, with its write-ahead log
/// (name + "-wal") and shared-memory index (name + "-shm") when they exist; returns the copy's path. A failed
/// copy of the database itself is the error; a side file that can't be copied is left out.
Result<std::string> copyDatabase(const std::string& dir, const std::string& name, const std::string& into);

}  // namespace tavoro
