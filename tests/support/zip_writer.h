#pragma once
// Builds ZIP archives in memory for tests, so every jar a test reads is visible in the test itself.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavoro::test {

struct ZipMember {
  ZipMember(std::string name, std::string content, bool deflated = true,
            std::optional<std::uint64_t> declaredSize = std::nullopt)
      : name(std::move(name)), content(std::move(content)), deflated(deflated), declaredSize(declaredSize) {}

  std::string name;
  std::string content;
  bool deflated = true;                       ///< deflated, or stored as is
  std::optional<std::uint64_t> declaredSize;  ///< a size the directory claims instead of the content's own
};

struct ZipOptions {
  bool zip64 = false;   ///< sizes, offsets and counts only in the ZIP64 fields, as large archives have them
  std::string comment;  ///< the archive comment after the end record
};

/// The bytes of an archive holding the members in order.
std::string zipArchive(const std::vector<ZipMember>& members, const ZipOptions& options = {});

}  // namespace tavoro::test
