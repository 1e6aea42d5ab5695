#include "pipeline.h"

#include "httpx.h"
#include "manifest.h"

namespace tavoro {

RunResult run(const std::string& manifestURL, bool /*batch*/, UI& /*ui*/, logger& lg) {
  RunResult result;
  auto bytes = fetchManifest(manifestURL, lg.sink());
  if (!bytes) {
    lg.log("연결 실패 상세: %v", bytes.error());
    result.error = Error("서버에 연결하지 못했습니다.\n인터넷 연결을 확인한 뒤 잠시 후 다시 실행해 주세요.");
    return result;
  }
  auto parsed = ParseManifest(bytes.value());
  if (!parsed) {
    result.error = parsed.error();
    return result;
  }
  const Manifest& m = parsed.value();
  lg.log("서버: %s / 마크 %s / Fabric %s", m.Name, m.Minecraft, m.Loader.Version);
  lg.log("파일 %d개", m.Files.size());
  // Target detection and the file work join here; until then the run ends with the checked manifest.
  result.summary = format("%s 설치 정보를 확인했습니다.\n\n마크 %s / Fabric %s / 파일 %d개", m.Name, m.Minecraft,
                          m.Loader.Version, m.Files.size());
  return result;
}

}  // namespace tavoro
