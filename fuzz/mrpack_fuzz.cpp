// Feeds an arbitrary modrinth.index.json, packed into a bundle archive once stored and once deflated, to the
// bundle index reader. Both archives read the same, and so does the document as the JSON writer puts it out.

#include <cstdint>
#include <string>

#include "base/json_write.h"
#include "base/lenient_json.h"
#include "base/paths.h"
#include "fuzz_support.h"
#include "launchers/launcher_oneclient.h"
#include "zip_writer.h"

namespace {

using tavoro::fuzz::require;

tavoro::Result<tavoro::mrpackIndex> readPacked(const std::string& index, bool deflated) {
  static const std::string path = tavoro::joinPath({tavoro::fuzz::scratchDir(), "bundle.mrpack"});
  const std::string archive = tavoro::test::zipArchive({{"modrinth.index.json", index, deflated}});
  require(static_cast<bool>(tavoro::writeFile(path, archive)));
  return tavoro::readMrpackIndex(path);
}

bool sameIndex(const tavoro::mrpackIndex& a, const tavoro::mrpackIndex& b) {
  if (a.Name != b.Name || a.Enabled != b.Enabled || a.Files.size() != b.Files.size()) return false;
  for (std::size_t i = 0; i < a.Files.size(); ++i)
    if (a.Files[i].ID != b.Files[i].ID || a.Files[i].Enabled != b.Files[i].Enabled) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string index(tavoro::fuzz::textOf(data, size));
  const auto stored = readPacked(index, false);
  const auto deflated = readPacked(index, true);
  require(static_cast<bool>(stored) == static_cast<bool>(deflated));
  if (!stored) {
    require(stored.error().text() == deflated.error().text());
    return 0;
  }
  require(sameIndex(stored.value(), deflated.value()));
  // The same document written out again by the writer reads the same.
  auto doc = tavoro::json::parse(index);
  require(static_cast<bool>(doc));
  const auto rewritten = readPacked(tavoro::json::compactText(doc.value()), true);
  require(rewritten && sameIndex(rewritten.value(), stored.value()));
  return 0;
}
