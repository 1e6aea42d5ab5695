#include "servers.h"

#include <optional>

#include "atomic_file.h"
#include "casefold.h"
#include "nbt.h"
#include "paths.h"
#include "strutil.h"

namespace tavoro {
namespace {

nbtValue text(std::string s) { return nbtValue{std::move(s)}; }

nbtValue newServer(const std::string& name, const std::string& address) {
  return nbtValue{nbtCompound{{
      {tagString, "name", text(name)},
      {tagString, "ip", text(address)},
      {tagString, "packStatus", text("enabled")},
      {tagByte, "acceptTextures", nbtValue{std::uint8_t{1}}},
  }}};
}

bool listed(const std::vector<nbtValue>& servers, const std::string& address) {
  for (const auto& item : servers) {
    const auto* server = item.as<nbtCompound>();
    if (!server) continue;
    const nbtValue* ip = server->get("ip");
    const std::string* s = ip ? ip->as<std::string>() : nullptr;
    if (equalFold(trim(s ? *s : std::string()), address)) return true;
  }
  return false;
}

// Puts `servers` into the root as a List of compounds: over the first entry of that name, else at the end.
void putServers(nbtCompound& root, std::vector<nbtValue> servers) {
  nbtEntry entry{tagList, "servers", nbtValue{nbtList{tagCompound, std::move(servers)}}};
  for (auto& e : root.Entries) {
    if (e.Name == "servers") {
      e = std::move(entry);
      return;
    }
  }
  root.Entries.push_back(std::move(entry));
}

}  // namespace

bool EnsureServerEntry(const std::string& gameDir, const std::string& name, const std::string& address,
                       const LineSink& log) {
  if (trim(address).empty()) return false;
  const std::string display = trim(name).empty() ? "타보로" : name;
  const std::string path = joinPath({gameDir, kServerListFile});

  auto bytes = readFileIfExists(path);
  if (!bytes) {
    log(format("  서버 목록을 읽지 못해 건너뜁니다 (%v)", bytes.error()));
    return false;
  }
  nbtCompound root;
  if (bytes.value()) {
    auto parsed = nbtParse(*bytes.value());
    if (!parsed) {
      log(format("  서버 목록을 해석하지 못해 건너뜁니다 (%v)", parsed.error()));
      return false;
    }
    root = std::move(parsed).value();
  }

  std::vector<nbtValue> servers;
  if (const nbtValue* current = root.get("servers"); current && current->as<nbtList>()) {
    servers = current->as<nbtList>()->Items;
  }
  if (listed(servers, address)) return false;
  servers.push_back(newServer(display, address));
  putServers(root, std::move(servers));

  auto encoded = nbtSerialize(root);
  if (!encoded) {
    log(format("  서버 목록을 만들지 못해 건너뜁니다 (%v)", encoded.error()));
    return false;
  }
  // Written beside the list and renamed over it, so the game never reads half a file.
  if (auto w = writeFileAtomic(path, encoded.value(), ".tmp"); !w) {
    log(format("  서버 목록을 저장하지 못했습니다 (%v)", w.error()));
    return false;
  }
  log(format("  서버 목록에 추가: %s (%s)", display, address));
  return true;
}

}  // namespace tavoro
