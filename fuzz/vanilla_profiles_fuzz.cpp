// Feeds an arbitrary launcher_profiles.json to the official launcher's profile update. When it succeeds, the new
// profile reads back through the detector's own reader, and every other member the launcher or the player wrote
// is kept (a file that wasn't a JSON object is set aside whole first); when it fails, the file is byte for byte
// what it was. Nothing else is left in the folder.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/lenient_json.h"
#include "base/paths.h"
#include "fuzz_support.h"
#include "launchers/launcher_vanilla.h"

namespace {

using tavoro::fuzz::require;
constexpr const char* kVersion = "fabric-loader-0.16.10-1.21.4";

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(tavoro::fsPath(dir)))
    names.push_back(tavoro::pathText(e.path().filename()));
  return names;
}

// What the original document held besides our profile must still be there, member for member.
void requireKept(const nlohmann::json& before, const nlohmann::json& after, const std::string& key) {
  for (const auto& [name, value] : before.items()) {
    if (name != "profiles") require(after.contains(name) && after.at(name) == value);
  }
  if (!before.contains("profiles") || !before["profiles"].is_object()) return;
  for (const auto& [name, value] : before["profiles"].items()) {
    require(after.at("profiles").contains(name));
    const nlohmann::json& now = after.at("profiles").at(name);
    if (name != key) {
      require(now == value);
      continue;
    }
    if (!value.is_object()) continue;
    for (const auto& [member, old] : value.items()) {
      static const std::vector<std::string> ours{"name", "type", "lastVersionId", "gameDir", "lastUsed"};
      if (std::find(ours.begin(), ours.end(), member) == ours.end()) require(now.contains(member) && now.at(member) == old);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string original(tavoro::fuzz::textOf(data, size));
  const std::string root = tavoro::fuzz::freshDir("launcher");
  const std::string file = tavoro::joinPath({root, tavoro::kVanillaProfilesFile});
  require(static_cast<bool>(tavoro::writeFile(file, original)));

  tavoro::Manifest m;
  m.Name = "타보로";
  m.ProfileName = "타보로 26.2";
  const std::string key = "tavoro-" + tavoro::safeName(m.ProfileName);
  const std::string gameDir = tavoro::joinPath({root, "tavoro", tavoro::safeName(m.ProfileName)});
  const tavoro::vanillaLauncher launcher("http://127.0.0.1:1", [] { return std::chrono::system_clock::time_point{}; });

  if (!launcher.upsertProfile(root, m, kVersion, gameDir)) {
    auto now = tavoro::readFile(file);
    require(now && now.value() == original && filesIn(root).size() == 1);
    return 0;
  }
  const auto profiles = tavoro::readVanillaProfiles(file);
  const auto ours = profiles.Profiles.find(key);
  require(ours != profiles.Profiles.end());
  require(ours->second.Name == m.ProfileName && ours->second.Type == "custom" &&
          ours->second.LastVersionID == kVersion && ours->second.GameDir == gameDir);

  auto written = tavoro::readFile(file);
  require(static_cast<bool>(written));
  auto after = tavoro::json::parse(written.value());
  require(after && after.value().is_object());
  auto before = tavoro::json::parse(original);
  if (before && before.value().is_object()) {
    requireKept(nlohmann::json(before.value()), nlohmann::json(after.value()), key);
    require(filesIn(root).size() == 1);
    return 0;
  }
  // A broken file is kept whole beside the new one.
  const auto names = filesIn(root);
  require(names.size() == 2);
  for (const auto& name : names) {
    if (name == tavoro::kVanillaProfilesFile) continue;
    auto aside = tavoro::readFile(tavoro::joinPath({root, name}));
    require(aside && aside.value() == original);
  }
  return 0;
}
