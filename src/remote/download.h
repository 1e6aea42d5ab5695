#pragma once
// Downloading one file into a temporary file beside its destination, streamed: the digest is computed over the
// bytes as they are written, a cut-off body resumes with a range request, passing failures are tried again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/hash.h"
#include "base/log.h"
#include "base/result.h"

namespace tavoro {

/// What a download may report while it runs; every member may be empty. Called on the downloading thread.
struct transferHooks {
  std::function<void(std::int64_t delta)> received;  ///< bytes added to the file (negative on a restart)
  std::function<void(std::uint64_t size)> sized;     ///< the answer's length, for a file without a declared size
  LineSink note;                                     ///< retry and failure lines
  std::function<bool()> cancelled;                   ///< true: give up at once, another file failed for good
};

/// One file to fetch.
struct downloadJob {
  std::string url;
  std::string label;                   ///< the path the log lines name
  Hash hash;                           ///< checked over the received bytes when it has an expected value
  std::optional<std::uint64_t> size;   ///< the declared size: exactly what the body must hold
  std::vector<std::string> mirrors = {};  ///< tried in order after `url` has failed for good

  /// `url`, then the mirrors.
  std::vector<std::string> addresses() const;
};

/// Why a download failed for good.
struct downloadFailure {
  std::string cause;       ///< what the player reads after the path, Korean
  bool damaged = false;    ///< the digest did not match (cause is then the damaged-file text)
  bool cancelled = false;  ///< given up because another file failed
  int status = 0;          ///< the HTTP status of the last answer, 0 when none came
};

/// The text a player reads for a file that arrived damaged.
inline constexpr const char* kDamagedFileText =
    "내려받은 파일이 손상되어 설치하지 않았습니다.\n다시 실행해 보시고, 반복되면 관리자에게 알려 주세요.";

/// Fetches `job` into `partPath` (created exclusively; its folder must exist), checking its digest and its
/// declared size, with up to kMoreTries more tries for a passing failure and one more from zero for a digest
/// mismatch, at each address in turn until one gives the file; a resume is kept only when the server's answer
/// fits it exactly. The technical details (address, client text, the two digests) go to `hooks.note`. On
/// failure the part file is deleted.
std::optional<downloadFailure> downloadToPart(const downloadJob& job, const std::string& partPath,
                                              const transferHooks& hooks);

/// Fetches `url` (then `mirrors`) into `dest` through a temporary file and a rename, checking it against `h`,
/// retrying as downloadToPart does; the error is the Korean cause, the technical details go to `note`. A failure
/// leaves `dest` untouched and no temporary file.
Result<void> downloadTo(const std::string& url, const std::string& dest, const Hash& h, const LineSink& note = {},
                        const std::vector<std::string>& mirrors = {});

}  // namespace tavoro
