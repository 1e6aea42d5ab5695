// Feeds an arbitrary Modrinth answer (the list of a project's versions) to the resolver. The version taken is the
// best ranked (release before beta before the rest, the later publication first, the earlier in the list among
// equals) and its primary file, else its first; the entry's destination is in the mods folder, or one that the
// file step refuses: never a place outside mods that the system would write to.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/lenient_json.h"
#include "base/paths.h"
#include "fuzz_support.h"
#include "install/apply.h"
#include "install/containment.h"
#include "remote/modrinth.h"

namespace {

using tavoro::fuzz::require;
namespace json = tavoro::json;

struct Candidate {
  std::string type, date;
  std::vector<std::pair<std::string, bool>> files;  // url, primary
};

int rank(const std::string& type) { return type == "release" ? 0 : type == "beta" ? 1 : 2; }

// The URL of the file the ranking picks from the decoded versions.
std::string expectedURL(std::vector<Candidate> versions) {
  std::stable_sort(versions.begin(), versions.end(), [](const Candidate& a, const Candidate& b) {
    return rank(a.type) != rank(b.type) ? rank(a.type) < rank(b.type) : a.date > b.date;
  });
  const auto& files = versions.front().files;
  for (const auto& [url, primary] : files)
    if (primary) return url;
  return files.front().first;
}

std::vector<Candidate> candidates(std::string_view answer) {
  std::vector<Candidate> out;
  auto doc = json::parse(answer);
  require(static_cast<bool>(doc));
  std::optional<tavoro::Error> ignored;
  json::ValueReader(&doc.value(), "", ignored).list(out, [](json::ObjectReader& r, Candidate& c) {
    r.text("version_type", c.type);
    r.text("date_published", c.date);
    r.list("files", c.files, [](json::ObjectReader& f, std::pair<std::string, bool>& file) {
      f.text("url", file.first);
      f.flag("primary", file.second);
    });
  });
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string game = tavoro::joinPath({tavoro::fuzz::scratchDir(), "game"});
  static const std::string mods = tavoro::joinPath({game, "mods"});
  const std::string_view answer = tavoro::fuzz::textOf(data, size);
  tavoro::ModrinthDep dep;
  dep.Project = "tavoro-core";
  auto entry = tavoro::modrinthEntry(dep, answer, "1.21.4", "fabric");
  if (!entry) {
    require(!entry.error().text().empty());
    return 0;
  }
  require(entry.value().URL == expectedURL(candidates(answer)));

  const auto [dest, root] = tavoro::fileDest(entry.value(), game, mods);
  require(root == mods);
  if (tavoro::isInside(root, dest)) require(tavoro::isInside(root, tavoro::fuzz::systemView(dest)));
  return 0;
}
