// Feeds an arbitrary server address and servers.dat (split at the first NUL) to EnsureServerEntry. A run that
// writes nothing leaves the file byte for byte; a damaged list written over is kept whole under another name;
// after a run that wrote the entry, a second run adds nothing.

#include <cstdint>
#include <optional>
#include <string>

#include "base/paths.h"
#include "fuzz_support.h"
#include "install/servers.h"

namespace {

using tavoro::fuzz::require;

std::optional<std::string> contentOf(const std::string& path) {
  auto bytes = tavoro::readFileIfExists(path);
  require(static_cast<bool>(bytes));
  return bytes.value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto pieces = tavoro::fuzz::splitAtNul(tavoro::fuzz::textOf(data, size), 2);
  const std::string& address = pieces[0];
  if (address.find_first_not_of(" \t") == std::string::npos) return 0;  // the manifest check refuses a blank one

  const std::string game = tavoro::fuzz::freshDir("game");
  const std::string list = tavoro::joinPath({game, tavoro::kServerListFile});
  require(static_cast<bool>(tavoro::writeFile(list, pieces[1])));
  const auto ignore = [](const std::string&) {};

  const tavoro::serverEntryResult first = tavoro::EnsureServerEntry(game, "타보로", address, ignore);
  if (!first.setAside.empty()) require(contentOf(first.setAside) == pieces[1]);
  if (!first.written) {
    require(contentOf(list) == pieces[1]);
    return 0;
  }
  const auto written = contentOf(list);
  require(!tavoro::EnsureServerEntry(game, "타보로", address, ignore).written);
  require(contentOf(list) == written);
  return 0;
}
