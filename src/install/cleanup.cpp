#include "install/cleanup.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include "base/lenient_json.h"
#include "base/paths.h"
#include "base/platform.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "install/mods_folder.h"
#include "launchers/zip.h"

namespace tavoro {
namespace {

// Real Fabric descriptors are a few KB; even one with long descriptions and many contributors stays well under
// a few hundred KB. A MiB leaves room for any of them while a hostile jar can't make us inflate more.
constexpr std::size_t kFabricDescriptorCap = 1 << 20;
// Only the start of the NeoForge descriptor is searched: the mod's own table comes first in real files.
constexpr std::size_t kNeoDescriptorPrefix = 4096;

bool isTomlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::size_t skipSpace(std::string_view s, std::size_t i) {
  while (i < s.size() && isTomlSpace(s[i])) ++i;
  return i;
}

// The "id" of the first JSON value of the descriptor, lower-cased; "" when it can't be read or decoded. Text
// after that first value is not looked at, so the stream form of the parser is used.
std::string fabricID(zip::Archive& archive, const zip::Entry& entry) {
  auto bytes = archive.read(entry, kFabricDescriptorCap);
  if (!bytes) return "";
  json::Value document;
  try {
    std::istringstream in(std::move(bytes).value());
    in >> document;
  } catch (const json::Value::exception&) {
    return "";
  }
  std::string id;
  if (!json::decodeDocument(document, [&](json::ObjectReader& r) { r.text("id", id); })) return "";
  return asciiLower(id);
}

bool isModFileName(const std::string& lowerName, disabledJars disabled) {
  return endsWith(lowerName, ".jar") || (disabled == disabledJars::included && endsWith(lowerName, ".jar.disabled"));
}

// The names in the folder in ascending order; none when any part of the listing fails.
std::vector<std::string> sortedNames(const std::string& dir) {
  std::vector<std::string> names = folderNames(dir).value_or(std::vector<std::string>{});
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// Equivalent to the expression modId\s*=\s*"([^"]+)" (\s being blank, tab, LF, CR, FF) at its leftmost match:
// every match starts at an occurrence of "modId", and no part of the expression can match in more than one way.
std::string neoModID(std::string_view toml) {
  constexpr std::string_view key = "modId";
  for (auto at = toml.find(key); at != std::string_view::npos; at = toml.find(key, at + 1)) {
    std::size_t i = skipSpace(toml, at + key.size());
    if (i == toml.size() || toml[i] != '=') continue;
    i = skipSpace(toml, i + 1);
    if (i == toml.size() || toml[i] != '"') continue;
    const auto close = toml.find('"', i + 1);
    if (close == std::string_view::npos || close == i + 1) continue;
    return std::string(toml.substr(i + 1, close - i - 1));
  }
  return "";
}

std::string jarModID(const std::string& path) {
  auto archive = zip::Archive::open(path);
  if (!archive) return "";
  std::string neoForge;
  for (const auto& entry : archive.value().entries()) {
    if (entry.name == "fabric.mod.json") return fabricID(archive.value(), entry);
    if (entry.name == "META-INF/neoforge.mods.toml") {
      if (auto text = archive.value().readPrefix(entry, kNeoDescriptorPrefix)) neoForge = std::move(text).value();
    }
  }
  return asciiLower(neoModID(neoForge));
}

std::vector<modJar> modJarsIn(const std::string& modsDir, disabledJars disabled,
                              const std::set<std::string>& passOver) {
  std::vector<modJar> jars;
  for (auto& name : sortedNames(modsDir)) {
    const std::string file = joinPath({modsDir, name}), lower = asciiLower(name);
    if (isDir(file) || !isModFileName(lower, disabled) || passOver.count(lower)) continue;
    if (std::string id = jarModID(file); !id.empty()) jars.push_back({std::move(name), std::move(id)});
  }
  return jars;
}

int CleanupObsolete(const Manifest& m, const std::string& gameDir, const std::string& modsDir, const LineSink& log) {
  const std::string dir = modsFolder(gameDir, modsDir);
  std::set<std::string> ours, want;
  for (const auto& f : m.Files) {
    if (!f.isMod()) continue;
    // Only the file of that name directly in the mods folder is read: a mod in a subfolder gives no id.
    const std::string name = baseName(slashedPath(f.Path));
    ours.insert(asciiLower(name));
    if (std::string id = jarModID(joinPath({dir, name})); !id.empty()) want.insert(std::move(id));
  }
  if (want.empty()) return 0;

  // A switched-off copy of an old version goes too: switched on again, it would be loaded beside the new one.
  int deleted = 0;
  for (const auto& [name, id] : modJarsIn(dir, disabledJars::included, ours)) {
    if (!want.count(id)) continue;
    std::error_code ec;
    const bool removed = std::filesystem::remove(fsPath(joinPath({dir, name})), ec);
    if (ec) {
      log(format("  정리 실패 %s: %v", name, systemErrorText(ec)));
    } else if (removed) {
      log(format("  옛 버전 정리: %s (%s)", name, id));
      ++deleted;
    }
  }
  return deleted;
}

}  // namespace tavoro
