// Feeds arbitrary pairs of texts (the player's options.txt and the server's, split at the first NUL byte) to the
// key-binding merge, checking what the player relies on: nothing of their file is lost or changed, every
// server key ends up present, and a second merge adds nothing.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "install/options_merge.h"

namespace {

using tavoro::fuzz::require;

std::set<std::string> keysOf(std::string_view text) {
  std::set<std::string> keys;
  for (const auto& line : tavoro::optionLines(text)) keys.insert(tavoro::optionKey(line));
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view player = input.substr(0, nul);
  const std::string_view server = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

  const tavoro::OptionsMerge merged = tavoro::appendMissingOptions(player, server);
  require(merged.text.compare(0, player.size(), player) == 0);
  require(merged.added.empty() == (merged.text == player));
  const std::set<std::string> before = keysOf(player);
  std::set<std::string> added;
  for (const auto& line : merged.added) {
    require(line.find('\n') == std::string::npos && !tavoro::optionKey(line).empty());
    require(!before.count(tavoro::optionKey(line)) && added.insert(tavoro::optionKey(line)).second);
  }
  const std::set<std::string> after = keysOf(merged.text);
  for (const auto& key : keysOf(server)) require(after.count(key) == 1);
  require(tavoro::appendMissingOptions(merged.text, server).added.empty());
  return 0;
}
