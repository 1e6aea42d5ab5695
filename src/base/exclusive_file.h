#pragma once
// A file the program creates for itself and writes alone: creation fails when anything, a file or a link, has
// the name already, so a planted link or another run's file is never opened, truncated or written through.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tavoro {

/// A file created exclusively for writing (O_CREAT|O_EXCL|O_NOFOLLOW|O_CLOEXEC, mode 0644 / CREATE_NEW with
/// FILE_FLAG_OPEN_REPARSE_POINT), so an existing file or a planted link is never opened; closed on destruction,
/// never copied.
class ExclusiveFile {
 public:
  /// The new, empty file at `path`; fails with "create PATH: system text" when the name exists or the system
  /// refuses, and for a path holding a NUL.
  static Result<ExclusiveFile> create(const std::string& path);

  ExclusiveFile(ExclusiveFile&& other) noexcept;
  ExclusiveFile& operator=(ExclusiveFile&& other) noexcept;
  ExclusiveFile(const ExclusiveFile&) = delete;
  ExclusiveFile& operator=(const ExclusiveFile&) = delete;
  ~ExclusiveFile();

  /// Appends `bytes`; fails with "write PATH: system text", also once the file is closed.
  Result<void> write(std::string_view bytes);
  /// Empties the file and writes from its start again (a download restarting from zero).
  Result<void> truncate();
  /// The bytes written so far (after the last truncate()).
  std::uint64_t size() const { return size_; }
  /// Flushes and closes the file; later calls are no-ops. Fails with "close PATH: system text".
  Result<void> close();
  /// The path it was created at.
  const std::string& path() const { return path_; }

 private:
  ExclusiveFile(std::string path, std::intptr_t handle) : path_(std::move(path)), handle_(handle) {}

  // The platform parts, in exclusive_file_posix.cpp and exclusive_file_windows.cpp. A handle of -1 is none:
  // an invalid descriptor on POSIX, INVALID_HANDLE_VALUE on Windows.
  static Result<std::intptr_t> openNew(const std::string& path);
  Result<void> writeAll(std::string_view bytes);
  Result<void> rewind();
  Result<void> closeHandle();

  std::string path_;
  std::intptr_t handle_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace tavoro
