// An instance's component list, `mmc-pack.json`: what detection reads from it, and the writers that add the
// Fabric loader to an existing list or make a new one. Components are held as generic member maps so that the
// members the launcher caches there (requirements, names, volatile flags) survive a rewrite.

#include <map>
#include <nlohmann/json.hpp>

#include "base/atomic_file.h"
#include "base/lenient_json.h"
#include "base/paths.h"
#include "launchers/launcher_prism.h"

namespace tavoro {
namespace {

constexpr const char* kMinecraftUID = "net.minecraft";
constexpr const char* kFabricUID = "net.fabricmc.fabric-loader";
constexpr const char* kOtherLoaderUIDs[] = {"net.minecraftforge", "net.neoforged", "org.quiltmc.quilt-loader",
                                            "com.mumfrey.liteloader"};

using Component = std::map<std::string, json::Value>;

struct mmcPack {
  int FormatVersion = 0;
  std::vector<Component> Components;
};


Result<mmcPack> decodePack(std::string_view bytes) {
  mmcPack pack;
  auto decoded = json::decodeBytes(bytes, [&](json::ObjectReader& r) {
    r.integer("formatVersion", pack.FormatVersion);
    r.list("components", pack.Components, [](json::ValueReader& element, Component& c) {
      element.map(c, [](json::ValueReader& member, json::Value& slot) { member.raw(slot); });
    });
  });
  if (!decoded) return decoded.error();
  return pack;
}

// The member's text when it is a JSON string, else "".
std::string textOf(const Component& c, const char* name) {
  const auto it = c.find(name);
  return it != c.end() && it->second.is_string() ? it->second.get<std::string>() : "";
}

bool hasUID(const mmcPack& pack, const char* uid) {
  for (const auto& c : pack.Components)
    if (textOf(c, "uid") == uid) return true;
  return false;
}

// Four blanks per level and "formatVersion" before "components", the launcher's own layout; a component's members
// come out in byte order of their names (the map's order), nested values as they were read.
std::string packText(const mmcPack& pack) {
  json::Value components = json::Value::array();
  for (const auto& c : pack.Components) {
    json::Value object = json::Value::object();
    for (const auto& [name, value] : c) object[name] = value;
    components.push_back(std::move(object));
  }
  json::Value doc = json::Value::object();
  doc["formatVersion"] = pack.FormatVersion;
  doc["components"] = std::move(components);
  return doc.dump(4, ' ', false, json::Value::error_handler_t::replace);
}

}  // namespace

packInfo inspectPack(const std::string& path) {
  packInfo info;
  auto bytes = readFile(path);
  if (!bytes) return info;
  auto pack = decodePack(bytes.value());
  if (!pack) return info;
  for (const auto& c : pack.value().Components) {
    const std::string uid = textOf(c, "uid");
    if (uid == kMinecraftUID) info.minecraft = textOf(c, "version");
    if (uid == kFabricUID) info.hasFabric = true;
    for (const char* other : kOtherLoaderUIDs)
      if (uid == other) info.foreignUID = uid;
  }
  info.ok = !info.minecraft.empty();
  return info;
}

Result<void> addFabricToPack(const std::string& path, const std::string& loaderVersion) {
  auto bytes = readFile(path);
  if (!bytes) return withCause("게임 설정을 읽지 못했습니다.", bytes.error());
  auto pack = decodePack(bytes.value());
  if (!pack) return withCause("게임 설정이 올바르지 않습니다.", pack.error());
  if (hasUID(pack.value(), kFabricUID)) return {};

  pack.value().Components.push_back({{"uid", kFabricUID}, {"version", loaderVersion}});
  return writeFileAtomic(path, packText(pack.value()), ".tmp");  // the launcher may be reading it right now
}

std::string newPackText(const std::string& mc, const std::string& loaderVersion) {
  mmcPack pack{1,
               {{{"important", true}, {"uid", kMinecraftUID}, {"version", mc}},
                {{"uid", kFabricUID}, {"version", loaderVersion}}}};
  return packText(pack);
}

}  // namespace tavoro
