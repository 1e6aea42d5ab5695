#include "remote/fabric.h"

#include "base/lenient_json.h"
#include "base/paths.h"
#include "base/textfmt.h"
#include "remote/httpx.h"
#include "remote/url_escape.h"

namespace tavoro {
namespace {

constexpr const char* kFetchFailed = "게임 실행 환경 정보를 받지 못했습니다. 잠시 후 다시 시도해 주세요.";
constexpr const char* kInvalid = "게임 실행 환경 정보가 올바르지 않습니다. 관리자에게 알려 주세요.";

// Launchers store the profile as versions/<id>/<id>.json, so the id must be one plain folder name: an id with a
// separator or a ".." would put the file outside the versions folder.
bool isFolderName(const std::string& id) { return isOneFolderName(id) && safeName(id) == id; }

}  // namespace

Result<FabricProfile> FabricProfileJSON(const std::string& mc, const std::string& loader, const std::string& base) {
  auto body = fetchMetadata(base + "/v2/versions/loader/" + pathSegmentEscape(mc) + "/" + pathSegmentEscape(loader) +
                      "/profile/json", {});
  if (!body) return withCause(kFetchFailed, body.error());

  FabricProfile profile{std::move(body.value()), ""};
  auto decoded = json::decodeBytes(profile.json, [&](json::ObjectReader& r) { r.text("id", profile.id); });
  if (!decoded) return withCause(kInvalid, decoded.error());
  if (profile.id.empty()) profile.id = format("fabric-loader-%s-%s", loader, mc);
  if (!isFolderName(profile.id)) return withCause(kInvalid, Error(format("id %q is no version name", profile.id)));
  return profile;
}

bool FabricLoaderExists(const std::string& mc, const std::string& loader, const std::string& base) {
  return static_cast<bool>(FabricProfileJSON(mc, loader, base));
}

}  // namespace tavoro
