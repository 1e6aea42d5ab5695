// The HTTP transport on WinHTTP. Sessions live as long as the process and are shared by every thread; each
// request opens its own connection handle, so several run at once. WinHTTP only knows time-outs per phase, so a
// request with an overall limit keeps its own deadline: every phase gets the stall time-out or the time that is
// left, whichever is shorter, and the clock is checked after every read.

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>

#include "base/platform.h"
#include "base/strutil.h"
#include "base/utf16_windows.h"
#include "base/win32.h"
#include "remote/httpx.h"
#include "remote/proxy.h"
#include "remote/redirect.h"

namespace tavoro {
namespace {

using Clock = std::chrono::steady_clock;

struct Deadline {
  std::optional<Clock::time_point> end;  // none: no overall limit

  // Milliseconds a phase may take: `phase`, or less when the deadline is nearer; at least 1 (0 would mean
  // "no time-out" to WinHTTP).
  int left(std::chrono::milliseconds phase) const {
    long long ms = phase.count();
    if (end) {
      using std::chrono::milliseconds;
      ms = std::min<long long>(ms, std::chrono::duration_cast<milliseconds>(*end - Clock::now()).count());
    }
    return static_cast<int>(std::clamp<long long>(ms, 1, INT_MAX));
  }
  bool passed() const { return end && Clock::now() >= *end; }
};

Error timeLimitError(std::chrono::milliseconds limit) {
  const long long ms = limit.count();
  std::string seconds = std::to_string(ms / 1000);
  if (ms % 1000 != 0) {
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);  // three digits, zeros kept
    fraction.erase(fraction.find_last_not_of('0') + 1);
    seconds += "." + fraction;
  }
  return Error("시간 제한을 넘겼습니다 (" + seconds + "초)");
}

// How a request reaches its server: the system's proxy settings, no proxy, or a named proxy server.
struct Route {
  DWORD access = WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY;
  std::string server;
  bool operator<(const Route& o) const { return std::tie(access, server) < std::tie(o.access, o.server); }
};

// A proxy named in the environment, direct for loopback and NO_PROXY hosts, else the system's settings, which
// the browser uses too.
Route routeFor(bool https, const std::string& host) {
  const auto proxy = environmentProxy(https, host);
  if (!proxy) return {};
  if (proxy->empty()) return {WINHTTP_ACCESS_TYPE_NO_PROXY, {}};
  return {WINHTTP_ACCESS_TYPE_NAMED_PROXY, *proxy};
}

// One session per route, made on first use and kept for the process, so connections stay alive between
// requests. The proxy is a session setting because a request's own proxy option is not honoured everywhere
// (wine ignores it). The map is never destroyed: a fetch the player gave up may still be running on its thread
// while the process ends, and exit must not close the sessions under it.
Result<HINTERNET> sessionFor(const Route& route) {
  static auto* mu = new std::mutex;
  static auto* sessions = new std::map<Route, InternetHandle>;
  std::lock_guard lock(*mu);
  InternetHandle& session = (*sessions)[route];
  if (session) return session.get();
  const std::wstring server = toWide(route.server);
  session.reset(WinHttpOpen(toWide(kUserAgent).c_str(), route.access,
                            route.server.empty() ? WINHTTP_NO_PROXY_NAME : server.c_str(), WINHTTP_NO_PROXY_BYPASS,
                            0));
  if (!session) return Error(lastErrorText("WinHttpOpen"));
  // Redirects are followed by transportStream, by our own rules: WinHTTP's differ between systems (wine follows a
  // file:// address as a path on the same server).
  DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  WinHttpSetOption(session.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
  return session.get();
}

void setOption(HINTERNET h, DWORD option, DWORD value) { WinHttpSetOption(h, option, &value, sizeof value); }

struct Target {
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring path;  // path and query, without a fragment
  bool https = false;
};

Result<Target> crack(const std::string& url) {
  const std::wstring wide = toWide(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = DWORD(-1);
  if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts))
    return Error(lastErrorText("WinHttpCrackUrl"));
  Target t;
  t.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  t.port = parts.nPort;
  t.https = parts.nScheme == INTERNET_SCHEME_HTTPS;
  t.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  t.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  t.path.erase(std::min(t.path.find(L'#'), t.path.size()));
  if (t.path.empty() || t.path[0] != L'/') t.path.insert(0, L"/");
  return t;
}

std::wstring queryText(HINTERNET request, DWORD info) {
  std::wstring value(512, L'\0');
  for (;;) {
    DWORD size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (WinHttpQueryHeaders(request, info, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                            WINHTTP_NO_HEADER_INDEX)) {
      value.resize(size / sizeof(wchar_t));
      return value;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return {};
    value.resize(size / sizeof(wchar_t) + 1);
  }
}

HttpHead readHead(HINTERNET request, DWORD status) {
  HttpHead head;
  head.status = static_cast<int>(status);
  if (const std::wstring length = queryText(request, WINHTTP_QUERY_CONTENT_LENGTH); !length.empty()) {
    try {
      head.contentLength = std::stoull(length);
    } catch (...) {
    }
  }
  head.acceptRanges = asciiLower(toUTF8(queryText(request, WINHTTP_QUERY_ACCEPT_RANGES))) == "bytes";
  head.etag = toUTF8(queryText(request, WINHTTP_QUERY_ETAG));
  head.lastModified = toUTF8(queryText(request, WINHTTP_QUERY_LAST_MODIFIED));
  head.retryAfter = toUTF8(queryText(request, WINHTTP_QUERY_RETRY_AFTER));
  head.contentRange = toUTF8(queryText(request, WINHTTP_QUERY_CONTENT_RANGE));
  head.contentType = toUTF8(queryText(request, WINHTTP_QUERY_CONTENT_TYPE));
  return head;
}

bool headerIsGzip(HINTERNET request) {
  const std::string encoding = asciiLower(toUTF8(queryText(request, WINHTTP_QUERY_CONTENT_ENCODING)));
  return encoding == "gzip" || encoding == "x-gzip";
}

// Inflates a gzip body piece by piece as it arrives (several members one after another included).
class gunzipStream {
 public:
  gunzipStream() { ready_ = inflateInit2(&z_, 15 + 16) == Z_OK; }
  ~gunzipStream() {
    if (ready_) inflateEnd(&z_);
  }
  gunzipStream(const gunzipStream&) = delete;
  gunzipStream& operator=(const gunzipStream&) = delete;

  Result<void> feed(std::string_view data, const std::function<Result<void>(std::string_view)>& out) {
    if (!ready_) return Error("gzip: 압축을 풀 준비를 하지 못했습니다");
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z_.avail_in = static_cast<uInt>(data.size());
    char buf[64 * 1024];
    while (z_.avail_in > 0 || z_.avail_out == 0) {
      z_.next_out = reinterpret_cast<Bytef*>(buf);
      z_.avail_out = sizeof buf;
      const int rc = inflate(&z_, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) return broken();
      if (auto taken = out(std::string_view(buf, sizeof buf - z_.avail_out)); !taken) return taken;
      ended_ = rc == Z_STREAM_END;
      if (ended_ && z_.avail_in > 0 && inflateReset(&z_) != Z_OK) return broken();
      if (rc == Z_BUF_ERROR) break;
    }
    return {};
  }
  Result<void> finish() { return ended_ ? Result<void>() : broken(); }

 private:
  Error broken() const {
    return Error(std::string("gzip: 압축된 응답을 풀지 못했습니다 (") + (z_.msg ? z_.msg : "데이터가 중간에 끊겼습니다") +
                 ")");
  }
  z_stream z_{};
  bool ready_ = false;
  bool ended_ = false;
};

// Every phase may use the stall time-out, or the time that is left of the whole request when that is shorter.
// The wait for the response headers has a time-out of its own (90 seconds by default) that WinHttpSetTimeouts
// does not cover.
// Returns true when the deadline, not the stall time-out, bounds the phase: a time-out then is our time limit,
// however early the system's timer fired.
bool limitPhase(HINTERNET request, const Deadline& deadline, const netTimings& timings) {
  const int stall = deadline.left(timings.stall);
  WinHttpSetTimeouts(request, deadline.left(timings.connect), deadline.left(timings.connect), stall, stall);
  setOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, static_cast<DWORD>(stall));
  return stall < timings.stall.count();
}

// Wine reports a receive time-out as the socket's own WSAETIMEDOUT where Windows says ERROR_WINHTTP_TIMEOUT.
constexpr DWORD kSocketTimedOut = 10060;

// `waiting`: the call waited for the server's answer or body, where a time-out means the server went quiet;
// before that it means the connection was never made.
NetFailure failureOf(DWORD code, bool waiting) {
  switch (code) {
    case kSocketTimedOut:
    case ERROR_WINHTTP_TIMEOUT: return waiting ? NetFailure::stall : NetFailure::connect;
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
    case ERROR_WINHTTP_CANNOT_CONNECT: return NetFailure::connect;
    case ERROR_WINHTTP_CONNECTION_ERROR: return NetFailure::dropped;
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
    case ERROR_WINHTTP_HEADER_SIZE_OVERFLOW:
    case ERROR_WINHTTP_REDIRECT_FAILED:
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME: return NetFailure::unreadable;
    default: return NetFailure::other;
  }
}

// Ends a body that arrives slower than the speed floor over its window: the stall time-out alone lets a drip of
// a byte now and then go on for ever.
class speedFloor {
 public:
  explicit speedFloor(const netTimings& t) : window_(t.slowWindow), rate_(t.slowRate) {}
  bool tooSlow(std::uint64_t bytes) {
    bytes_ += bytes;
    const auto now = Clock::now();
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_);
    if (spent < window_) return false;
    const bool slow = bytes_ * 1000 < rate_ * static_cast<std::uint64_t>(spent.count());
    start_ = now;
    bytes_ = 0;
    return slow;
  }

 private:
  std::chrono::milliseconds window_;
  std::uint64_t rate_;
  Clock::time_point start_ = Clock::now();
  std::uint64_t bytes_ = 0;
};

HttpExchange failedWith(NetFailure failure, std::string text, HttpHead head = {}) {
  return HttpExchange{std::move(head), failure, std::move(text)};
}

// The exchange on an open request handle, the body passed to `sink`; `location` receives a redirect's target.
HttpExchange exchange(HINTERNET request, const HttpRequest& req, const BodySink& sink, const Deadline& deadline,
                      std::string& location);

// One GET of `url` on a connection of its own, no redirect followed.
HttpExchange getOne(const std::string& url, const HttpRequest& req, const BodySink& sink, const Deadline& deadline,
                    std::string& location) {
  auto target = crack(url);
  if (!target) return failedWith(NetFailure::other, target.error().text());
  const Target& t = target.value();
  auto session = sessionFor(routeFor(t.https, asciiLower(toUTF8(t.host))));
  if (!session) return failedWith(NetFailure::other, session.error().text());
  const InternetHandle connection(WinHttpConnect(session.value(), t.host.c_str(), t.port, 0));
  if (!connection) return failedWith(NetFailure::other, lastErrorText("WinHttpConnect"));
  const InternetHandle request(WinHttpOpenRequest(connection.get(), L"GET", t.path.c_str(), nullptr,
                                                  WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                  t.https ? WINHTTP_FLAG_SECURE : 0));
  if (!request) return failedWith(NetFailure::other, lastErrorText("WinHttpOpenRequest"));
  return exchange(request.get(), req, sink, deadline, location);
}

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The request with its redirects followed, up to kMaxRedirects, only where redirectTarget allows.
HttpExchange follow(const HttpRequest& req, const BodySink& sink) {
  Deadline deadline;
  if (req.timeLimit) deadline.end = Clock::now() + *req.timeLimit;
  std::string url = req.url;
  for (int hops = 0;; ++hops) {
    std::string location;
    HttpExchange got = getOne(url, req, sink, deadline, location);
    if (got.failure != NetFailure::none || !isRedirect(got.head.status) || location.empty()) return got;
    if (hops == kMaxRedirects)
      return failedWith(NetFailure::unreadable, "redirects without end (" + std::to_string(hops) + ")", got.head);
    auto next = redirectTarget(url, location);
    if (!next) return failedWith(NetFailure::unreadable, next.error().text(), got.head);
    url = std::move(next.value());
  }
}

// A cancellable request runs on a thread of its own that owns everything it uses, so the caller can stop
// waiting the moment it is cancelled: a synchronous WinHTTP call can't be broken off everywhere (wine ignores a
// handle closed under it). Once the caller has given up, the body no longer reaches its sink, and the thread
// ends by itself within its time-outs (or with the process).
struct detachedRequest {
  HttpRequest request;
  const BodySink* sink;  // the caller's; null once it gave up
  std::mutex mu;
  std::condition_variable done;
  std::optional<HttpExchange> result;
};

HttpExchange cancellable(const HttpRequest& req, const BodySink& sink) {
  auto shared = std::make_shared<detachedRequest>();
  shared->request = req;
  shared->request.cancelled = nullptr;
  shared->sink = &sink;
  std::thread([shared] {
    const BodySink gated = [shared](const HttpHead& head, std::string_view bytes) -> Result<void> {
      std::lock_guard lock(shared->mu);
      if (!shared->sink) return Error("취소됨");
      return (*shared->sink)(head, bytes);
    };
    HttpExchange got = follow(shared->request, gated);
    std::lock_guard lock(shared->mu);
    shared->result = std::move(got);
    shared->done.notify_all();
  }).detach();
  std::unique_lock lock(shared->mu);
  while (!shared->done.wait_for(lock, std::chrono::milliseconds(100), [&] { return shared->result.has_value(); })) {
    if (req.cancelled()) {
      shared->sink = nullptr;
      return failedWith(NetFailure::cancelled, "취소됨");
    }
  }
  return std::move(*shared->result);
}

}  // namespace

HttpExchange transportStream(const HttpRequest& req, const BodySink& sink) {
  return req.cancelled ? cancellable(req, sink) : follow(req, sink);
}

namespace {

HttpExchange exchange(HINTERNET request, const HttpRequest& req, const BodySink& sink, const Deadline& deadline,
                      std::string& location) {
  const netTimings timings = currentNetTimings();
  bool deadlineBound = false;  // of the phase under way
  // A failed call past the deadline is our time limit; one that hit a phase time-out is a stall.
  const auto failed = [&](const char* api, bool waiting, HttpHead head = {}) {
    const DWORD code = GetLastError();
    const bool timedOut = code == kSocketTimedOut || code == ERROR_WINHTTP_TIMEOUT;
    if (deadline.passed() || (timedOut && deadlineBound))
      return failedWith(NetFailure::timeLimit, timeLimitError(*req.timeLimit).text(), head);
    return failedWith(failureOf(code, waiting), windowsErrorText(api, code), head);
  };
  // Settings that an older system may not know are left at its defaults, so their results are not checked.
  setOption(request, WINHTTP_OPTION_DECOMPRESSION, WINHTTP_DECOMPRESSION_FLAG_ALL);
  setOption(request, WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_COOKIES);

  std::wstring extra;
  if (req.rangeFrom > 0) {
    extra = L"Range: bytes=" + std::to_wstring(req.rangeFrom) + L"-\r\n";
    if (!req.ifRange.empty()) extra += L"If-Range: " + toWide(req.ifRange) + L"\r\n";
  }
  deadlineBound = limitPhase(request, deadline, timings);
  if (!WinHttpSendRequest(request, extra.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : extra.c_str(),
                          static_cast<DWORD>(extra.size()), WINHTTP_NO_REQUEST_DATA, 0, 0, 0))
    return failed("WinHttpSendRequest", false);
  deadlineBound = limitPhase(request, deadline, timings);
  if (!WinHttpReceiveResponse(request, nullptr)) return failed("WinHttpReceiveResponse", true);

  DWORD status = 0;
  DWORD size = sizeof status;
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
    return failedWith(NetFailure::other, lastErrorText("WinHttpQueryHeaders"));
  const HttpHead head = readHead(request, status);
  if (isRedirect(head.status)) location = toUTF8(queryText(request, WINHTTP_QUERY_LOCATION));
  if (status != 200 && status != 206) return HttpExchange{head, NetFailure::none, {}};  // the status alone is the answer

  // Windows decodes gzip itself; wine accepts the option but passes the body through still compressed. The
  // gzip magic is checked as well, so a body that was decoded under a header left in place stays as it is.
  const bool saysGzip = headerIsGzip(request);
  std::optional<gunzipStream> gunzip;
  std::string firstBytes;  // held until the magic can be judged
  std::optional<Error> refused;
  const auto deliver = [&](std::string_view bytes) -> Result<void> {
    if (auto taken = sink(head, bytes); !taken) {
      refused = taken.error();
      return taken;
    }
    return {};
  };
  const auto pass = [&](std::string_view bytes) -> Result<void> {
    if (gunzip) return gunzip->feed(bytes, deliver);
    return deliver(bytes);
  };
  std::uint64_t raw = 0;  // bytes as they came over the wire, for the length check
  speedFloor floor(timings);
  char buf[64 * 1024];
  for (;;) {
    deadlineBound = limitPhase(request, deadline, timings);
    DWORD available = 0;
    if (!WinHttpQueryDataAvailable(request, &available)) return failed("WinHttpQueryDataAvailable", true, head);
    if (available == 0) break;  // the end of the body
    // Asking what has arrived first keeps each read short: a read of more than that waits until its buffer is
    // full, which a slow body could stretch far past the deadline.
    DWORD n = 0;
    if (!WinHttpReadData(request, buf, std::min<DWORD>(available, sizeof buf), &n))
      return failed("WinHttpReadData", true, head);
    if (deadline.passed()) return failedWith(NetFailure::timeLimit, timeLimitError(*req.timeLimit).text(), head);
    if (n == 0) break;
    if (floor.tooSlow(n)) return failedWith(NetFailure::stall, "응답이 없습니다 (전송이 너무 느림)", head);
    raw += n;
    std::string_view piece(buf, n);
    if (saysGzip && !gunzip && raw - n < 2) {
      firstBytes.append(piece);
      if (firstBytes.size() < 2) continue;
      if (firstBytes.starts_with("\x1f\x8b")) gunzip.emplace();
      piece = firstBytes;
    }
    if (auto taken = pass(piece); !taken)
      return failedWith(refused ? NetFailure::sink : NetFailure::unreadable, taken.error().text(), head);
  }
  if (!firstBytes.empty() && firstBytes.size() < 2)
    if (auto taken = pass(firstBytes); !taken) return failedWith(NetFailure::sink, taken.error().text(), head);
  if (head.contentLength && raw < *head.contentLength)
    return failedWith(NetFailure::dropped, "연결이 끊겼습니다 (" + std::to_string(raw) + " / " +
                                               std::to_string(*head.contentLength) + "바이트)", head);
  if (gunzip)
    if (auto done = gunzip->finish(); !done) return failedWith(NetFailure::unreadable, done.error().text(), head);
  return HttpExchange{head, NetFailure::none, {}};
}

}  // namespace
}  // namespace tavoro
