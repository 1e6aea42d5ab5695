/*
 * Tracks the path, handle and byte count of an exclusively created file, leaving the system calls
 * to private platform helpers; a handle of -1 means closed or moved from, which write() and
 * truncate() report as an error.
 */
#include "base/exclusive_file.h"

#include <utility>

namespace tavoro {

Result<ExclusiveFile> ExclusiveFile::create(const std::string& path) {
  // The system would read the name only up to the NUL: a different file than the one asked for.
  if (path.find('\0') != std::string::npos) return Error("create " + path + ": 파일 이름에 NUL 문자가 있습니다");
  auto handle = openNew(path);
  if (!handle) return handle.error();
  return ExclusiveFile(path, handle.value());
}

ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, -1)), size_(other.size_) {}

ExclusiveFile& ExclusiveFile::operator=(ExclusiveFile&& other) noexcept {
  if (this != &other) {
    (void)close();
    path_ = std::move(other.path_);
    handle_ = std::exchange(other.handle_, -1);
    size_ = other.size_;
  }
  return *this;
}

ExclusiveFile::~ExclusiveFile() { (void)close(); }

Result<void> ExclusiveFile::write(std::string_view bytes) {
  if (handle_ == -1) return Error("write " + path_ + ": 파일이 이미 닫혔습니다");
  if (auto written = writeAll(bytes); !written) return written;
  // Counted after the whole write succeeded; a failed one leaves the count unchanged even if some
  // bytes reached the file.
  size_ += bytes.size();
  return {};
}

Result<void> ExclusiveFile::truncate() {
  if (handle_ == -1) return Error("truncate " + path_ + ": 파일이 이미 닫혔습니다");
  if (auto rewound = rewind(); !rewound) return rewound;
  size_ = 0;
  return {};
}

Result<void> ExclusiveFile::close() {
  if (handle_ == -1) return {};
  auto closed = closeHandle();
  // Reset even when closing failed, so the destructor can't close a number the system may have
  // given out again.
  handle_ = -1;
  return closed;
}

}  // namespace tavoro
