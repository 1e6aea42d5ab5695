#include "remote/httpx.h"

#include <algorithm>
#include <mutex>

#include "base/strutil.h"
#include "base/textfmt.h"
#include "remote/net_cause.h"
#include "remote/retry.h"

namespace tavoro {
namespace {

std::mutex timingsMu;
netTimings timings;

std::string sizeText(std::uint64_t bytes) { return format("%d MiB", bytes >> 20); }

bool mayPass(const Answer& got) {
  // The answer time limit is five minutes already: the next address is a better use of the player's time.
  if (got.failure == NetFailure::timeLimit) return false;
  return got.failure == NetFailure::none ? retryableStatus(got.head.status) : retryableFailure(got.failure);
}

// How far an address came towards a manifest, in the order the player's text is chosen by: the furthest wins.
enum class reach { nothing, connection, status, unreadable, webPage, signature, invalid };

// Where a failed answer got to: a failure after the status line arrived, or an answer no client can read, means
// the server answered, so the player's connection is not to blame.
reach reachOf(const Answer& got) {
  if (got.failure == NetFailure::none)
    return got.head.status >= 300 && got.head.status < 400 ? reach::unreadable : reach::status;
  if (got.failure == NetFailure::unreadable || got.failure == NetFailure::sink || got.head.status != 0)
    return reach::unreadable;
  return reach::connection;
}

bool looksLikeWebPage(const HttpHead& head, const std::string& body) {
  if (asciiLower(head.contentType).starts_with("text/html")) return true;
  const auto first = body.find_first_not_of(" \t\r\n");
  return first != std::string::npos && body[first] == '<';
}

constexpr const char* kWebPageText =
    "설치 정보 대신 다른 웹 페이지를 받았습니다.\n공용 와이파이나 PC방이라면 인터넷 로그인 페이지가 떠 있는지 확인해 주세요.";
constexpr const char* kUnreadableText = "설치 서버의 응답을 읽지 못했습니다.\n잠시 후 다시 실행해 주세요.";
constexpr const char* kStatusText = "설치 서버에 문제가 있습니다 (HTTP %d).\n잠시 후 다시 실행해 주세요.";
constexpr const char* kNoConnectionText = "서버에 연결하지 못했습니다.\n인터넷 연결을 확인한 뒤 잠시 후 다시 실행해 주세요.";

Answer getOnce(const std::string& url) {
  std::string body;
  const auto keep = [&body](const HttpHead&, std::string_view bytes) -> Result<void> {
    if (body.size() + bytes.size() > kAnswerBodyLimit)
      return Error(format("서버의 응답이 너무 큽니다 (%s 초과)", sizeText(kAnswerBodyLimit)));
    body.append(bytes);
    return {};
  };
  HttpRequest request{url, currentNetTimings().answer, 0, {}, {}};
  const HttpExchange got = transportStream(request, keep);
  Answer out{got.head, got.failure};
  if (got.failure != NetFailure::none) out.body = Error(got.failureText);
  else if (got.head.status != 200) out.body = Error(format("HTTP %d (%s)", got.head.status, url));
  else out.body = std::move(body);
  return out;
}

// Why an address's signature did not pass, and how far that address came.
struct signatureFault {
  reach reached;
  std::string detail;
};

// A signature the server says it doesn't have (404, 403, …) is as good as a wrong one; a signature it could not
// deliver (a stall, a cut, 503 after the retries) is an answer that could not be read.
std::optional<signatureFault> checkSignatureOf(const std::string& url, const std::string& body,
                                               const SignatureCheck& signature, const LineSink& lg) {
  const std::string sigURL = url + ".sig";
  Answer got = getWithRetries(sigURL, lg);
  if (!got.body) {
    const bool refused = reachOf(got) == reach::status && !retryableStatus(got.head.status);
    return signatureFault{refused ? reach::signature : reach::unreadable, got.body.error().text()};
  }
  if (!signature(body, got.body.value()))
    return signatureFault{reach::signature, format("서명이 맞지 않습니다 (%s)", sigURL)};
  return std::nullopt;
}

}  // namespace

netTimings currentNetTimings() {
  std::lock_guard lock(timingsMu);
  return timings;
}

void setNetTimings(const netTimings& t) {
  std::lock_guard lock(timingsMu);
  timings = t;
}

Result<std::string> httpGet(const std::string& url) { return std::move(getOnce(url).body); }

Answer getWithRetries(const std::string& url, const LineSink& lg) {
  Answer got = getOnce(url);
  for (int retry = 1; retry <= kMoreTries && !got.body && mayPass(got); ++retry) {
    lg(format("  다시 시도 %s (%d/%d): %v", url, retry, kMoreTries, got.body.error()));
    waitBeforeRetry(retryDelay(retry, got.head));
    got = getOnce(url);
  }
  return got;
}

Result<std::string> fetchMetadata(const std::string& url, const LineSink& lg) {
  const LineSink log = lg ? lg : [](const std::string& line) {
    if (appLog) appLog->line(line);
  };
  Answer got = getWithRetries(url, log);
  if (got.body) return std::move(got.body.value());
  log(format("  받지 못함 %s: %v", url, got.body.error()));
  return Error(answerCause(got.failure, got.head.status));
}

std::vector<std::string> manifestURLs(const std::string& primary, const std::string& fallbacks) {
  std::vector<std::string> urls{primary};
  std::size_t start = 0;
  while (start <= fallbacks.size()) {
    std::size_t comma = fallbacks.find(',', start);
    if (comma == std::string::npos) comma = fallbacks.size();
    const std::string item = trim(std::string_view(fallbacks).substr(start, comma - start));
    if (!item.empty() && std::find(urls.begin(), urls.end(), item) == urls.end()) urls.push_back(item);
    start = comma + 1;
  }
  return urls;
}

Result<std::string> fetchManifestFrom(const std::vector<std::string>& urls, const LineSink& lg,
                                      const ManifestCheck& check, std::string* lastError,
                                      const SignatureCheck& signature) {
  reach furthest = reach::nothing;
  std::optional<Error> refused, lastConnection;
  int status = 0;  // of the furthest address that answered with an HTTP error
  const auto reached = [&](reach r) {
    if (r < furthest) return false;
    furthest = r;
    return true;
  };
  for (const auto& url : urls) {
    lg(format("설치 정보 받는 중: %s", url));
    Answer got = getWithRetries(url, lg);
    if (got.body && signature) {
      // Judged before anything of the body is read: a web page keeps its text, and only the signed bytes are parsed.
      const bool page = looksLikeWebPage(got.head, got.body.value());
      auto fault = page ? std::optional(signatureFault{reach::webPage, "웹 페이지를 받았습니다"})
                        : checkSignatureOf(url, got.body.value(), signature, lg);
      if (fault) {
        lg(format("설치 정보를 받지 못했습니다(%s): %s", url, fault->detail));
        if (lastError) *lastError = fault->detail;
        reached(fault->reached);
        continue;
      }
    }
    if (got.body) {
      auto accepted = check(got.body.value());
      if (accepted) return std::move(got.body.value());
      lg(format("설치 정보를 받지 못했습니다(%s): %v", url, accepted.error()));
      if (lastError) *lastError = accepted.error().text();
      if (looksLikeWebPage(got.head, got.body.value())) reached(reach::webPage);
      else if (reached(reach::invalid)) refused = accepted.error();
      continue;
    }
    lg(format("설치 정보를 받지 못했습니다(%s): %v", url, got.body.error()));
    if (lastError) *lastError = got.body.error().text();
    const reach r = reachOf(got);
    if (reached(r) && r == reach::status) status = got.head.status;
    if (r == reach::connection) lastConnection = got.body.error();
  }
  switch (furthest) {
    case reach::invalid:
      if (lastError) lastError->clear();
      return *refused;
    case reach::signature: return Error(kBadSignatureText);
    case reach::webPage: return Error(kWebPageText);
    case reach::unreadable: return Error(kUnreadableText);
    case reach::status: return Error(format(kStatusText, status));
    default: break;
  }
  if (lastConnection) lg(format("연결 실패 상세: %v", *lastConnection));
  return Error(kNoConnectionText);
}

}  // namespace tavoro
