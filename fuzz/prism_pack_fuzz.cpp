// Feeds an arbitrary mmc-pack.json that detection takes for an instance to addFabricToPack. When it succeeds, every component is still there in its
// place with every member it had, and the Fabric loader is in the list; when it fails, or the list already had
// Fabric, the file is byte for byte what it was. Nothing else is left in the folder.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "base/lenient_json.h"
#include "base/paths.h"
#include "base/strutil.h"
#include "fuzz_support.h"
#include "launchers/launcher_prism.h"

namespace {

using tavoro::fuzz::require;
constexpr const char* kFabricUID = "net.fabricmc.fabric-loader";
constexpr const char* kLoader = "0.16.10";

std::size_t filesIn(const std::string& dir) {
  std::size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(tavoro::fsPath(dir))) n += e.exists() ? 1 : 0;
  return n;
}

// The component list as the launcher reads it: the last top-level member named "components" in any letter case.
const nlohmann::ordered_json* componentsOf(const nlohmann::ordered_json& doc) {
  const nlohmann::ordered_json* found = nullptr;
  for (const auto& [name, value] : doc.items())
    if (tavoro::asciiLower(name) == "components") found = &value;
  return found;
}

bool isFabric(const nlohmann::ordered_json& component) {
  return component.is_object() && component.contains("uid") && component.at("uid") == kFabricUID;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string original(tavoro::fuzz::textOf(data, size));
  const std::string dir = tavoro::fuzz::freshDir("instance");
  const std::string file = tavoro::joinPath({dir, "mmc-pack.json"});
  require(static_cast<bool>(tavoro::writeFile(file, original)));

  // Detection offers only instances whose list names a Minecraft version; only those ever get Fabric added.
  if (!tavoro::inspectPack(file).ok) return 0;
  const bool added = static_cast<bool>(tavoro::addFabricToPack(file, kLoader));
  auto now = tavoro::readFile(file);
  require(now && filesIn(dir) == 1);
  auto before = tavoro::json::parse(original);
  const nlohmann::ordered_json* components = before ? componentsOf(before.value()) : nullptr;
  const bool hadFabric = components && components->is_array() &&
                         std::any_of(components->begin(), components->end(), isFabric);
  if (!added || hadFabric) {
    require(now.value() == original);
    return 0;
  }

  require(components && components->is_array());
  auto after = tavoro::json::parse(now.value());
  require(after && after.value().contains("components"));
  const nlohmann::ordered_json& list = after.value()["components"];
  require(list.is_array() && list.size() == components->size() + 1);
  for (std::size_t i = 0; i < components->size(); ++i)
    require(nlohmann::json(list[i]) == nlohmann::json((*components)[i]));
  require(isFabric(list.back()) && list.back().contains("version") && list.back().at("version") == kLoader);
  return 0;
}
