// The server half of the install check: is the manifest's server in the game's multiplayer list.

#include "install/verify.h"


#include "base/casefold.h"
#include "base/paths.h"
#include "base/strutil.h"
#include "install/nbt.h"
#include "install/servers.h"

namespace tavoro {
namespace {

// The status word the game shows for a server's resource pack: the stored packStatus text when there is one,
// else what its acceptTextures byte means (no byte: the game asks).
std::string packStatus(const nbtCompound& server) {
  if (const nbtValue* v = server.get("packStatus"))
    if (const auto* text = v->as<std::string>(); text && !text->empty()) return *text;
  const nbtValue* accept = server.get("acceptTextures");
  const auto* flag = accept ? accept->as<std::uint8_t>() : nullptr;
  if (!flag) return "prompt";
  return *flag == 1 ? "enabled" : "disabled";
}

}  // namespace

serverListing serverListed(const std::string& gameDir, const std::string& address) {
  const serverList file = readServerList(joinPath({gameDir, kServerListFile}));
  if (file.status != serverList::ok) return {};
  const nbtValue* servers = file.root.get("servers");
  const auto* list = servers ? servers->as<nbtList>() : nullptr;
  if (!list) return {};
  const std::string want = trim(address);
  for (const nbtValue& item : list->Items) {
    const auto* server = item.as<nbtCompound>();
    if (!server) continue;
    const nbtValue* ip = server->get("ip");
    const auto* text = ip ? ip->as<std::string>() : nullptr;
    if (equalFold(trim(text ? *text : ""), want)) return {true, packStatus(*server)};
  }
  return {};
}

}  // namespace tavoro
