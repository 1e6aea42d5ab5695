// Feeds arbitrary bytes to the NBT reader. Besides the sanitizers' findings: every tree the reader returns must
// be writable, and the written document must read back to a tree that is written the same way.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "install/nbt.h"

using tavoro::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parsed = tavoro::nbtParse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed) {
    require(!parsed.error().text().empty());
    return 0;
  }
  auto written = tavoro::nbtSerialize(parsed.value());
  require(static_cast<bool>(written));
  require(written.value().size() <= size);  // the root name and trailing bytes go, nothing grows
  auto again = tavoro::nbtParse(written.value());
  require(static_cast<bool>(again));
  auto rewritten = tavoro::nbtSerialize(again.value());
  require(rewritten && rewritten.value() == written.value());
  return 0;
}
