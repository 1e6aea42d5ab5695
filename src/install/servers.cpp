#include "install/servers.h"

#include <chrono>
#include <filesystem>
#include <optional>

#include "base/atomic_file.h"
#include "base/casefold.h"
#include "base/paths.h"
#include "base/set_aside.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "install/nbt.h"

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

// Moves a damaged list aside so a new one can take its place; "" (logged) when that failed.
std::string setAsideDamaged(const std::string& path, const std::string& problem, const LineSink& log) {
  auto aside = setAsideBroken(path, std::chrono::system_clock::now());
  if (!aside) {
    log(format("  서버 목록이 손상되었으나 따로 옮겨 두지 못해 건너뜁니다 (%v / %v)", problem, aside.error()));
    return "";
  }
  log(format("  서버 목록이 손상되어 따로 옮겨 두고 새로 만듭니다: %s (%v)", aside.value(), problem));
  return aside.value();
}

}  // namespace

serverList readServerList(const std::string& path) {
  std::error_code ec;
  const auto st = std::filesystem::status(fsPath(path), ec);
  if (st.type() == std::filesystem::file_type::not_found) return {};
  if (const auto size = std::filesystem::file_size(fsPath(path), ec); !ec && size > kMaxServerListBytes)
    return {serverList::damaged, {}, format("파일이 %d MiB보다 큽니다", kMaxServerListBytes >> 20)};
  auto bytes = readFile(path);
  if (!bytes) return {serverList::unreadable, {}, bytes.error().text()};
  auto parsed = nbtParse(bytes.value());
  if (!parsed) return {serverList::damaged, {}, parsed.error().text()};
  return {serverList::ok, std::move(parsed).value(), ""};
}

serverEntryResult EnsureServerEntry(const std::string& gameDir, const std::string& name, const std::string& address,
                                    const LineSink& log) {
  // Compared and written without blanks: a stored " host " would never match the address again.
  const std::string ip = trim(address);
  if (ip.empty()) return {};
  const std::string display = trim(name).empty() ? "타보로" : name;
  const std::string path = joinPath({gameDir, kServerListFile});

  serverList list = readServerList(path);
  serverEntryResult result;
  if (list.status == serverList::unreadable) {
    log(format("  서버 목록을 읽지 못해 건너뜁니다 (%v)", list.problem));
    return {};
  }
  if (list.status == serverList::damaged) {
    result.setAside = setAsideDamaged(path, list.problem, log);
    if (result.setAside.empty()) return {};
  }
  nbtCompound& root = list.root;

  std::vector<nbtValue> servers;
  if (const nbtValue* current = root.get("servers"); current && current->as<nbtList>()) {
    servers = current->as<nbtList>()->Items;
  }
  if (listed(servers, ip)) return result;
  servers.push_back(newServer(display, ip));
  putServers(root, std::move(servers));

  auto encoded = nbtSerialize(root);
  if (!encoded) {
    log(format("  서버 목록을 만들지 못해 건너뜁니다 (%v)", encoded.error()));
    return result;
  }
  // Written beside the list and renamed over it, so the game never reads half a file.
  if (auto w = writeFileAtomic(path, encoded.value(), ".tmp"); !w) {
    log(format("  서버 목록을 저장하지 못했습니다 (%v)", w.error()));
    return result;
  }
  log(format("  서버 목록에 추가: %s (%s)", display, ip));
  result.written = true;
  return result;
}

}  // namespace tavoro
