#include "install/optional.h"

#include "base/atomic_file.h"
#include "base/json_write.h"
#include "base/lenient_json.h"
#include "base/paths.h"
#include "install/containment.h"
#include "install/mods_folder.h"
#include "remote/manifest.h"

namespace tavoro {
namespace {

constexpr const char* kSharedName = "tavoro-optional.json";
constexpr const char* kPerFolderName = ".tavoro-optional.json";

// Carries over the shared record's members that name a file present in `modsDir`: the versions a player still
// has there were delivered before this folder got its own record.
void carryOver(optionalState& state, const std::string& gameDir, const std::string& modsDir) {
  for (const auto& [key, name] : readOptionalFile(sharedOptionalStatePath(gameDir))) {
    if (name.empty() || baseName(name) != name || !exists(joinPath({modsDir, name}))) continue;
    state.files[key] = name;
    state.dirty = true;
  }
}

}  // namespace

std::string optionalState::delivered(const std::string& key) const {
  const auto it = files.find(key);
  return it == files.end() ? std::string() : it->second;
}

bool optionalState::isDelivered(const std::string& key, const std::string& file) const {
  const auto it = files.find(key);
  return it != files.end() && destKey(it->second) == destKey(file);
}

void optionalState::mark(const std::string& key, const std::string& file) {
  auto [it, added] = files.try_emplace(key, file);
  if (!added && it->second == file) return;
  it->second = file;
  dirty = true;
}

Result<void> optionalState::save() {
  if (!dirty) return {};
  if (!root.empty() && !staysInside(root, path)) return Error("허용되지 않은 경로: " + path);
  // Through a temporary name: a write that fails half-way must not cost the player the record of what was
  // already delivered, or deleted optional mods would come back on the next install.
  if (auto written = writeFileAtomic(path, json::indentedText(nlohmann::json(files)), ".tmp"); !written)
    return written.error();
  dirty = false;
  return {};
}

std::string sharedOptionalStatePath(const std::string& gameDir) {
  return joinPath({gameDir, "config", kSharedName});
}

optionalRecordPath optionalStatePath(const std::string& gameDir, const std::string& modsDir) {
  if (modsDir.empty() || mustAbs(modsDir) == mustAbs(modsFolder(gameDir)))
    return {sharedOptionalStatePath(gameDir), false};
  return {joinPath({modsDir, kPerFolderName}), true};
}

std::map<std::string, std::string> readOptionalFile(const std::string& path) {
  std::map<std::string, std::string> files;
  const auto bytes = readFile(path);
  if (!bytes) return files;
  auto doc = json::parse(bytes.value());
  if (!doc || !doc.value().is_object()) return files;
  // Member by member, so one member of the wrong type does not cost the others.
  for (const auto& [key, value] : doc.value().items())
    if (value.is_string()) files[key] = value.get<std::string>();
  return files;
}

optionalState loadOptionalState(const std::string& gameDir, const std::string& modsDir) {
  const optionalRecordPath where = optionalStatePath(gameDir, modsDir);
  optionalState state{where.path, {}, false, where.perFolder ? modsDir : gameDir};
  if (!where.perFolder || exists(where.path)) state.files = readOptionalFile(where.path);
  else carryOver(state, gameDir, modsDir);
  return state;
}

}  // namespace tavoro
