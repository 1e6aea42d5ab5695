#pragma once
// Every network access: a streamed GET through the platform transport, a whole answer read into memory with a
// size limit, and the manifest fetch with fallback URLs. Downloads of files are in download.h.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "base/result.h"

namespace tavoro {

/// The User-Agent of every request.
inline constexpr const char* kUserAgent = "TavoroInstaller/1.0";

/// A connection attempt gives up after this long.
inline constexpr std::chrono::milliseconds kConnectTimeout{15'000};
/// A request gives up when no byte has arrived for this long (also while waiting for the answer).
inline constexpr std::chrono::milliseconds kStallTimeout{30'000};
/// The overall limit of a manifest, Modrinth or Fabric request; file downloads have none.
inline constexpr std::chrono::milliseconds kAnswerTimeLimit{300'000};
/// The largest manifest, Modrinth or Fabric answer, counted after inflating.
inline constexpr std::uint64_t kAnswerBodyLimit = 16ull << 20;
/// The largest file the manifest gives no size for, counted after inflating.
inline constexpr std::uint64_t kFileBodyLimit = 2ull << 30;
/// A transfer slower than this many bytes a second over kSlowWindow counts as stalled.
inline constexpr std::uint64_t kSlowRate = 1024;
/// The span over which the speed floor is measured.
inline constexpr std::chrono::milliseconds kSlowWindow{60'000};

/// The time limits requests use; the constants above unless a test shortened them.
struct netTimings {
  std::chrono::milliseconds connect = kConnectTimeout;
  std::chrono::milliseconds stall = kStallTimeout;
  std::chrono::milliseconds answer = kAnswerTimeLimit;
  std::chrono::milliseconds slowWindow = kSlowWindow;  ///< whole seconds: libcurl counts in seconds
  std::uint64_t slowRate = kSlowRate;
};
/// The time limits of later requests.
netTimings currentNetTimings();
/// Replaces the time limits of later requests (tests shorten them).
void setNetTimings(const netTimings& timings);

/// How a request failed below HTTP; decides whether it is tried again and what the player reads.
enum class NetFailure {
  none,
  connect,    ///< the host could not be resolved or reached
  stall,       ///< no answer, no byte for the stall time-out, or slower than the speed floor
  dropped,     ///< the connection broke, or the body ended before its length
  timeLimit,   ///< the overall limit passed
  unreadable,  ///< the server answered with something that is no HTTP answer we can read: not HTTP, a redirect
               ///< loop or a redirect to a place not allowed, a body that does not inflate
  sink,        ///< the receiver of the body refused it (too large, a write failed)
  cancelled,   ///< the request's `cancelled` turned true
  other,       ///< anything else (a malformed URL, TLS)
};

/// One GET: the address, an optional overall limit, and an optional start inside the resource.
struct HttpRequest {
  std::string url;
  std::optional<std::chrono::milliseconds> timeLimit;  ///< none: no overall limit
  std::uint64_t rangeFrom = 0;                         ///< > 0: "Range: bytes=N-" with `ifRange`
  std::string ifRange = {};                            ///< the ETag or Last-Modified the range must match
  std::function<bool()> cancelled = {};                ///< true: end the transfer within about a second
};

/// The final answer's status and the headers that retries and resumes need.
struct HttpHead {
  int status = 0;  ///< 0 when no answer came
  std::optional<std::uint64_t> contentLength;
  bool acceptRanges = false;  ///< "Accept-Ranges: bytes"
  std::string etag;
  std::string lastModified;
  std::string retryAfter;
  std::string contentRange;  ///< as sent, "bytes FIRST-LAST/TOTAL"
  std::string contentType;
};

/// Takes body bytes as they arrive, gzip already decoded, with the head of the answer they belong to; an error
/// ends the transfer.
using BodySink = std::function<Result<void>(const HttpHead& head, std::string_view bytes)>;

/// What one request brought: the head, and how it failed when it did.
struct HttpExchange {
  HttpHead head;
  NetFailure failure = NetFailure::none;
  std::string failureText;  ///< the client's own text, or the sink's error text
};

/// Platform transport: a GET with the User-Agent on its own connection, up to 10 redirects, gzip decoded, the
/// time-outs of currentNetTimings() and the request's own limit; the body goes to `sink` only for status 200 and
/// 206. Safe to call from several threads at once.
HttpExchange transportStream(const HttpRequest& request, const BodySink& sink);

/// The body of `url` when it answers 200 within the answer time limit and kAnswerBodyLimit; any other status
/// is "HTTP %d (url)", a larger body a Korean size error, transport errors carry the client's text.
Result<std::string> httpGet(const std::string& url);

/// One answer read into memory: the body on status 200, else the technical error ("HTTP %d (url)", the
/// client's text) with how it failed.
struct Answer {
  HttpHead head;
  NetFailure failure = NetFailure::none;
  Result<std::string> body = Error("");
};

/// httpGet of `url`, tried kMoreTries more times with the waits of retryDelay while the failure may pass (the
/// answer time limit is not tried again); each retry is logged as "  다시 시도 URL (n/3): error".
Answer getWithRetries(const std::string& url, const LineSink& lg);

/// The body of a Modrinth or Fabric request, with getWithRetries; a failure is the Korean cause alone, its
/// address and technical text logged to `lg`.
Result<std::string> fetchMetadata(const std::string& url, const LineSink& lg);

/// The manifest URLs in the order they are tried: `primary` as given, then the comma-separated `fallbacks`
/// trimmed, without empty items and without items already in the list.
std::vector<std::string> manifestURLs(const std::string& primary, const std::string& fallbacks);

/// Checks a fetched manifest; an error makes the fetch try the next address.
using ManifestCheck = std::function<Result<void>(const std::string& body)>;

/// True when `signature`, fetched from the manifest's address with ".sig" appended, signs the manifest's `body`.
using SignatureCheck = std::function<bool(const std::string& body, const std::string& signature)>;

/// The text a player reads when no trusted key signed the manifest.
inline constexpr const char* kBadSignatureText = "설치 정보의 서명을 확인하지 못했습니다.\n관리자에게 알려 주세요.";

/// The body of the first of `urls` that answers with a manifest `check` accepts, each tried with retries, every
/// attempt and failure logged. With `signature` set, a readable answer that is not a web page is taken only
/// when its signature from "<URL>.sig" (fetched with the same retries) passes, before `check` sees it; a
/// signature that is missing or wrong fails the address with kBadSignatureText, one that could not be fetched
/// as an answer that could not be read. When no address succeeds, the text of the one that came furthest: the
/// check's error for a document that is not a manifest, then the signature's text, a web page in its place, an
/// answer that could not be read, an HTTP error status, and last no connection at all. `lastError`, when given,
/// receives the last address's technical error as the log has it, or nothing when the error is the check's.
Result<std::string> fetchManifestFrom(const std::vector<std::string>& urls, const LineSink& lg,
                                      const ManifestCheck& check, std::string* lastError = nullptr,
                                      const SignatureCheck& signature = {});

}  // namespace tavoro
