// The HTTP transport on WinHTTP. Sessions live as long as the process, so connections are kept alive between
// requests. WinHTTP only knows time-outs per phase, so each request keeps its own deadline: every phase gets
// the time that is left, and the clock is checked after every read.

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <map>
#include <mutex>
#include <tuple>

#include "httpx.h"
#include "platform.h"
#include "proxy.h"
#include "strutil.h"
#include "utf16_windows.h"
#include "win32.h"

namespace tavoro {
namespace {

using Clock = std::chrono::steady_clock;

struct Deadline {
  Clock::time_point end;

  // Milliseconds left, at least 1 (0 would mean "no time-out" to WinHTTP).
  int left() const {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(ms, 1, INT_MAX));
  }
  bool passed() const { return Clock::now() >= end; }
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
// (wine ignores it).
Result<HINTERNET> sessionFor(const Route& route) {
  static std::mutex mu;
  static std::map<Route, InternetHandle> sessions;
  std::lock_guard lock(mu);
  InternetHandle& session = sessions[route];
  if (session) return session.get();
  const std::wstring server = toWide(route.server);
  session.reset(WinHttpOpen(toWide(kUserAgent).c_str(), route.access,
                            route.server.empty() ? WINHTTP_NO_PROXY_NAME : server.c_str(), WINHTTP_NO_PROXY_BYPASS,
                            0));
  if (!session) return Error(lastErrorText("WinHttpOpen"));
  // Redirects from https to http too, as every other HTTP client of ours follows them.
  DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_ALWAYS;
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

bool headerIsGzip(HINTERNET request) {
  wchar_t value[64];
  DWORD size = sizeof value;
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_ENCODING, WINHTTP_HEADER_NAME_BY_INDEX, value, &size,
                           WINHTTP_NO_HEADER_INDEX))
    return false;
  const std::string encoding = asciiLower(toUTF8(std::wstring_view(value, size / sizeof(wchar_t))));
  return encoding == "gzip" || encoding == "x-gzip";
}

// Inflates a gzip body (several members one after another included).
Result<std::string> gunzip(std::string_view data) {
  z_stream z{};
  if (inflateInit2(&z, 15 + 16) != Z_OK) return Error("gzip: 압축을 풀 준비를 하지 못했습니다");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char buf[64 * 1024];
  int rc = Z_OK;
  for (;;) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, sizeof buf - z.avail_out);
    if (rc == Z_STREAM_END && z.avail_in > 0) rc = inflateReset(&z);
    else if (rc != Z_OK) break;
  }
  const std::string why = z.msg ? z.msg : "데이터가 중간에 끊겼습니다";
  inflateEnd(&z);
  if (rc != Z_STREAM_END) return Error("gzip: 압축된 응답을 풀지 못했습니다 (" + why + ")");
  return out;
}

// Every phase may use only the time that is left of the whole request. The wait for the response headers has
// a time-out of its own (90 seconds by default) that WinHttpSetTimeouts does not cover.
void limitPhase(HINTERNET request, const Deadline& deadline) {
  const int left = deadline.left();
  WinHttpSetTimeouts(request, left, left, left, left);
  setOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, static_cast<DWORD>(left));
}

}  // namespace

Result<HttpResponse> transportGet(const std::string& url, std::chrono::milliseconds limit) {
  const Deadline deadline{Clock::now() + limit};
  // A failed call past the deadline, or one that hit the time-out we set from it, is our time limit.
  const auto failed = [&](const char* api) {
    const DWORD code = GetLastError();
    if (code == ERROR_WINHTTP_TIMEOUT || deadline.passed()) return timeLimitError(limit);
    return Error(windowsErrorText(api, code));
  };

  auto target = crack(url);
  if (!target) return target.error();
  const Target& t = target.value();
  auto session = sessionFor(routeFor(t.https, asciiLower(toUTF8(t.host))));
  if (!session) return session.error();

  const InternetHandle connection(WinHttpConnect(session.value(), t.host.c_str(), t.port, 0));
  if (!connection) return Error(lastErrorText("WinHttpConnect"));
  const InternetHandle request(WinHttpOpenRequest(connection.get(), L"GET", t.path.c_str(), nullptr,
                                                  WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                  t.https ? WINHTTP_FLAG_SECURE : 0));
  if (!request) return Error(lastErrorText("WinHttpOpenRequest"));
  // Settings that an older system may not know are left at its defaults, so their results are not checked.
  setOption(request.get(), WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, 10);
  setOption(request.get(), WINHTTP_OPTION_DECOMPRESSION, WINHTTP_DECOMPRESSION_FLAG_ALL);
  setOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_COOKIES);

  limitPhase(request.get(), deadline);
  if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0))
    return failed("WinHttpSendRequest");
  limitPhase(request.get(), deadline);
  if (!WinHttpReceiveResponse(request.get(), nullptr)) return failed("WinHttpReceiveResponse");

  HttpResponse response;
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
    return Error(lastErrorText("WinHttpQueryHeaders"));
  response.status = static_cast<int>(status);
  if (status != 200) return response;  // the status alone is the answer; the body is not read

  // Asking what has arrived first keeps each read short: a read of more than that waits until its buffer is
  // full, which a slow body could stretch far past the deadline.
  char buf[64 * 1024];
  for (;;) {
    limitPhase(request.get(), deadline);
    DWORD available = 0;
    if (!WinHttpQueryDataAvailable(request.get(), &available)) return failed("WinHttpQueryDataAvailable");
    if (available == 0) break;  // the end of the body
    DWORD n = 0;
    if (!WinHttpReadData(request.get(), buf, std::min<DWORD>(available, sizeof buf), &n))
      return failed("WinHttpReadData");
    if (deadline.passed()) return timeLimitError(limit);
    if (n == 0) break;
    response.body.append(buf, n);
  }
  // Windows decodes gzip itself; wine accepts the option but passes the body through still compressed. The
  // gzip magic is checked as well, so a body that was decoded under a header left in place stays as it is.
  if (headerIsGzip(request.get()) && response.body.starts_with("\x1f\x8b")) {
    auto plain = gunzip(response.body);
    if (!plain) return plain.error();
    response.body = std::move(plain.value());
  }
  return response;
}

}  // namespace tavoro
