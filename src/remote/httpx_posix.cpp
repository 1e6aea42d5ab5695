// The HTTP transport on libcurl: one easy handle per thread, so downloads on several threads each have their
// own connection, and a thread's later requests may reuse it.

#include <curl/curl.h>

#include <algorithm>

#include "base/strutil.h"
#include "remote/httpx.h"
#include "remote/proxy.h"
#include "remote/redirect.h"

namespace tavoro {
namespace {

using Clock = std::chrono::steady_clock;

struct EasyHandle {
  CURL* curl;
  EasyHandle() {
    // Once, before the first handle, and never cleaned up: a fetch given up by the player may still run on its
    // thread while the process ends, and must not find libcurl torn down under it.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    curl = curl_easy_init();
  }
  ~EasyHandle() { curl_easy_cleanup(curl); }
  EasyHandle(const EasyHandle&) = delete;
  EasyHandle& operator=(const EasyHandle&) = delete;
};

CURL* threadHandle() {
  thread_local EasyHandle handle;
  curl_easy_reset(handle.curl);
  return handle.curl;
}

struct Transfer {
  CURL* curl;
  const BodySink& sink;
  const std::function<bool()>& cancelled;
  HttpHead head;
  std::chrono::milliseconds stall;
  Clock::time_point lastByte = Clock::now();
  curl_off_t seen = 0;        // bytes received so far, as the progress callback counts them
  bool stalled = false;
  bool stopped = false;       // ended because `cancelled` turned true
  bool unread = false;        // the final status is not one whose body we read
  bool delivered = false;     // the sink has had bytes
  std::optional<Error> refused = {};  // the sink's error
};

bool readsBody(int status) { return status == 200 || status == 206; }

// Header lines of every response, redirects included: a status line starts a new head.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::string line = trim(std::string_view(data, size * count));
  t->lastByte = Clock::now();
  if (line.starts_with("HTTP/")) {
    t->head = HttpHead{};
    return size * count;
  }
  const auto colon = line.find(':');
  if (colon == std::string::npos) return size * count;
  const std::string name = asciiLower(line.substr(0, colon));
  const std::string value = trim(std::string_view(line).substr(colon + 1));
  if (name == "content-length") {
    try {
      t->head.contentLength = std::stoull(value);
    } catch (...) {
    }
  } else if (name == "accept-ranges") {
    t->head.acceptRanges = asciiLower(value) == "bytes";
  } else if (name == "etag") {
    t->head.etag = value;
  } else if (name == "last-modified") {
    t->head.lastModified = value;
  } else if (name == "retry-after") {
    t->head.retryAfter = value;
  } else if (name == "content-range") {
    t->head.contentRange = value;
  } else if (name == "content-type") {
    t->head.contentType = value;
  }
  return size * count;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  long status = 0;
  curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
  if (!readsBody(static_cast<int>(status))) {
    t->unread = true;
    return 0;  // ends the transfer; the status alone is the answer
  }
  t->head.status = static_cast<int>(status);
  t->delivered = true;
  if (auto taken = t->sink(t->head, std::string_view(data, size * count)); !taken) {
    t->refused = taken.error();
    return 0;
  }
  return size * count;
}

// Ends a transfer in which no byte has arrived for the stall time-out, waiting for the answer included, and
// one whose request was cancelled (libcurl calls this at least once a second).
int onProgress(void* user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->cancelled && t->cancelled()) {
    t->stopped = true;
    return 1;
  }
  if (now != t->seen) {
    t->seen = now;
    t->lastByte = Clock::now();
  }
  if (Clock::now() - t->lastByte < t->stall) return 0;
  t->stalled = true;
  return 1;
}

// Proxies follow the same environment rules as on Windows (libcurl's own reading ignores HTTP_PROXY in capitals).
void setProxy(CURL* curl, const std::string& url) {
  const bool https = url.size() >= 6 && asciiLower(url.substr(0, 6)) == "https:";
  std::string host;
  if (CURLU* u = curl_url()) {
    char* part = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
      host = asciiLower(part);
      curl_free(part);
    }
    curl_url_cleanup(u);
  }
  const std::string proxy = environmentProxy(https, host).value_or("");
  curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());  // "" also turns libcurl's own environment lookup off
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
}

NetFailure failureOf(CURLcode rc, const Transfer& t, bool pastLimit) {
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT: return NetFailure::connect;
    case CURLE_OPERATION_TIMEDOUT: return pastLimit ? NetFailure::timeLimit : NetFailure::stall;
    case CURLE_ABORTED_BY_CALLBACK:
      if (t.stopped) return NetFailure::cancelled;
      return t.stalled ? NetFailure::stall : NetFailure::other;
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_UNSUPPORTED_PROTOCOL:  // also a redirect to a scheme not allowed, and an HTTP/0.9 answer
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_OUT_OF_MEMORY:  // what libcurl says of a header too large to keep
      return NetFailure::unreadable;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING: return NetFailure::dropped;
    default: return NetFailure::other;
  }
}

// One transfer on the thread's handle; `fresh` forbids reusing a kept-alive connection.
HttpExchange performOnce(const HttpRequest& request, const BodySink& sink, bool fresh, bool& reused) {
  const netTimings timings = currentNetTimings();
  CURL* curl = threadHandle();
  Transfer t{curl, sink, request.cancelled, {}, timings.stall};
  char errbuf[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
  // Only the web: a file:// or other address in a manifest or a redirect must not read the local disk; and what
  // was asked over https is never handed over in the clear by a redirect.
  const bool https = asciiLower(request.url.substr(0, 6)) == "https:";
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timings.connect.count()));
  if (request.timeLimit) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeLimit->count()));
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(timings.slowRate));
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                   std::max(1L, static_cast<long>(timings.slowWindow.count() / 1000)));
  curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, fresh ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  curl_slist* headers = nullptr;
  if (request.rangeFrom > 0) {
    // A plain Range header rather than libcurl's resume, which fails on a 200 answer instead of passing it on.
    const std::string range = std::to_string(request.rangeFrom) + "-";
    curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
    if (!request.ifRange.empty()) headers = curl_slist_append(headers, ("If-Range: " + request.ifRange).c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  }
  setProxy(curl, request.url);

  const auto start = Clock::now();
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);  // errbuf ends with this call
  curl_slist_free_all(headers);
  long connects = 0;
  curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &connects);
  reused = connects == 0 && !t.delivered;
  HttpExchange out;
  out.head = std::move(t.head);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  out.head.status = static_cast<int>(status);
  if (rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && t.unread)) return out;
  if (t.refused) {
    out.failure = NetFailure::sink;
    out.failureText = t.refused->text();
    return out;
  }
  // libcurl's own timer for the whole request may fire a few milliseconds before ours reaches the limit; a
  // time-out that close to it is the limit, not a stall (the speed floor needs a whole minute).
  constexpr auto kTimerSlack = std::chrono::milliseconds(50);
  const bool pastLimit = request.timeLimit && Clock::now() - start + kTimerSlack >= *request.timeLimit;
  out.failure = failureOf(rc, t, pastLimit);
  out.failureText = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
  if (out.failure == NetFailure::stall && rc == CURLE_ABORTED_BY_CALLBACK) out.failureText = "응답이 없습니다";
  return out;
}

}  // namespace

HttpExchange transportStream(const HttpRequest& request, const BodySink& sink) {
  bool reused = false;
  HttpExchange got = performOnce(request, sink, false, reused);
  // A kept-alive connection can hold what the last answer sent beyond its length; libcurl then reads the next
  // answer as garbage. The server is not at fault for that: ask once more on a connection of its own.
  if (reused && (got.failure == NetFailure::unreadable || got.failure == NetFailure::dropped))
    got = performOnce(request, sink, true, reused);
  return got;
}

}  // namespace tavoro
