#pragma once
// The highest manifest serial installed into a game folder, so that an older signed manifest, replayed by
// someone between the player and the server, can't bring back what a later release replaced.

#include <cstdint>
#include <string>

#include "base/result.h"

namespace tavoro {

/// The text a player reads when the manifest is older than what the folder has.
inline constexpr const char* kOlderManifestText =
    "설치 정보가 이 게임 폴더에 설치된 것보다 오래되었습니다.\n관리자에게 알려 주세요.";

/// The game folder's record: config/tavoro-serial.json, beside the shared optional-mod record.
std::string serialRecordPath(const std::string& gameDir);

/// The serial the folder's record holds; 0 when there is no record or it can't be read or decoded.
std::int64_t recordedSerial(const std::string& gameDir);

/// Fails with kOlderManifestText when `serial` is lower than the folder's recorded serial.
Result<void> checkSerial(const std::string& gameDir, std::int64_t serial);

/// Records `serial` for the folder after a successful install, unless the record already holds a higher one;
/// fails with the write's error, or "허용되지 않은 경로: PATH" when the record would land outside the folder.
Result<void> recordSerial(const std::string& gameDir, std::int64_t serial);

}  // namespace tavoro
