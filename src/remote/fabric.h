#pragma once
// The Fabric loader's version profile for one pair of Minecraft and loader versions, from the Fabric metadata
// service: the document a launcher needs to start the game with Fabric.

#include <string>

#include "base/build_settings.h"
#include "base/result.h"

namespace tavoro {

/// The profile document exactly as the service sent it, and the version id it declares.
struct FabricProfile {
  std::string json;
  std::string id;
};

/// Fetches the profile of the pair from the service at `base`; the id is the document's "id", or
/// "fabric-loader-<loader>-<mc>" when that is missing or empty. Fails with "게임 실행 환경 정보를 받지
/// 못했습니다…" around the Korean cause of a fetch that failed for good (retried as fetchMetadata does, its
/// details in the process log), or "게임 실행 환경 정보가 올바르지 않습니다…" around a decoding error or an id
/// that can't name a version folder.
Result<FabricProfile> FabricProfileJSON(const std::string& mc, const std::string& loader,
                                        const std::string& base = fabricMeta);

/// True when FabricProfileJSON succeeds for the pair (the document is fetched and dropped).
bool FabricLoaderExists(const std::string& mc, const std::string& loader, const std::string& base = fabricMeta);

}  // namespace tavoro
