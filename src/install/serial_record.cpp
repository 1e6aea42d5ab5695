#include "install/serial_record.h"

#include <nlohmann/json.hpp>

#include "base/atomic_file.h"
#include "base/json_write.h"
#include "base/lenient_json.h"
#include "base/paths.h"
#include "install/containment.h"

namespace tavoro {

std::string serialRecordPath(const std::string& gameDir) {
  return joinPath({gameDir, "config", "tavoro-serial.json"});
}

// A damaged record gives 0 rather than blocking every later install: whoever can write into the game folder
// needs no replayed manifest to change it.
std::int64_t recordedSerial(const std::string& gameDir) {
  const auto bytes = readFile(serialRecordPath(gameDir));
  if (!bytes) return 0;
  std::int64_t serial = 0;
  const auto decoded = json::decodeBytes(bytes.value(), [&](json::ObjectReader& r) { r.integer("serial", serial); });
  return decoded ? serial : 0;
}

Result<void> checkSerial(const std::string& gameDir, std::int64_t serial) {
  if (serial < recordedSerial(gameDir)) return Error(kOlderManifestText);
  return {};
}

Result<void> recordSerial(const std::string& gameDir, std::int64_t serial) {
  if (serial <= recordedSerial(gameDir)) return {};
  const std::string path = serialRecordPath(gameDir);
  // Like the optional-mod record: a "config" that links elsewhere must not have us write outside the folder.
  if (!staysInside(gameDir, path)) return Error("허용되지 않은 경로: " + path);
  return writeFileAtomic(path, json::indentedText(nlohmann::json{{"serial", serial}}), ".tmp");
}

}  // namespace tavoro
