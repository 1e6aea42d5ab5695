#pragma once
// A small ZIP reader for jars and bundle archives: the central directory (ZIP64 included), stored and deflated
// members. Archives come from the player's disk and from the internet, so every size and offset in them is checked
// against the file before use, and the caller bounds how much of a member is ever inflated.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"

namespace tavoro::zip {

/// One member as the central directory describes it.
struct Entry {
  std::string name;                  ///< the stored name bytes, folders separated by "/"
  std::uint16_t method = 0;          ///< 0 stored, 8 deflated; others can't be read
  std::uint16_t flags = 0;           ///< general purpose bits; bit 0 means encrypted
  std::uint32_t crc = 0;             ///< CRC-32 of the content
  std::uint64_t compressedSize = 0;  ///< bytes of member data in the file
  std::uint64_t size = 0;            ///< bytes of content once inflated
  std::uint64_t offset = 0;          ///< where the member's local header starts
};

/// An open archive; the file stays open until the Archive is destroyed.
class Archive {
 public:
  /// The archive at `path` with its entries in central directory order; fails when the file can't be read or
  /// holds no complete, consistent central directory.
  static Result<Archive> open(const std::string& path);

  /// The entries in central directory order.
  const std::vector<Entry>& entries() const { return entries_; }

  /// The whole content of `e`; fails when it is longer than `maxBytes`, damaged (sizes or CRC-32 disagree with
  /// the directory), encrypted, or packed with another method than stored or deflated.
  Result<std::string> read(const Entry& e, std::size_t maxBytes);

  /// The first `maxBytes` bytes of the content of `e` (all of it when shorter); fails as read() does, except that
  /// a longer member is cut, so its CRC-32 is not checked.
  Result<std::string> readPrefix(const Entry& e, std::size_t maxBytes);

 private:
  Archive(std::unique_ptr<std::ifstream> in, std::uint64_t fileSize, std::vector<Entry> entries)
      : in_(std::move(in)), fileSize_(fileSize), entries_(std::move(entries)) {}
  Result<std::string> extract(const Entry& e, std::size_t maxBytes, bool whole);

  std::unique_ptr<std::ifstream> in_;
  std::uint64_t fileSize_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace tavoro::zip
