#include "remote/httpx.h"

#include <algorithm>
#include <mutex>

#include "base/build_settings.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "remote/retry.h"

namespace tavoro {
namespace {

std::mutex timingsMu;
netTimings timings;

// One answer read into memory, and the status it came with (0 when no HTTP answer came).
struct answer {
  HttpHead head;
  NetFailure failure = NetFailure::none;
  Result<std::string> body = Error("");

  bool mayPass() const {
    return failure == NetFailure::none ? retryableStatus(head.status) : retryableFailure(failure);
  }
};

std::string sizeText(std::uint64_t bytes) { return format("%d MiB", bytes >> 20); }

// One GET of a whole answer, limited in time and size.
answer getOnce(const std::string& url) {
  std::string body;
  const auto keep = [&body](const HttpHead&, std::string_view bytes) -> Result<void> {
    if (body.size() + bytes.size() > kAnswerBodyLimit)
      return Error(format("서버의 응답이 너무 큽니다 (%s 초과)", sizeText(kAnswerBodyLimit)));
    body.append(bytes);
    return {};
  };
  const HttpExchange got = transportStream({url, currentNetTimings().answer, 0, {}}, keep);
  answer out{got.head, got.failure};
  if (got.failure != NetFailure::none) out.body = Error(got.failureText);
  else if (got.head.status != 200) out.body = Error(format("HTTP %d (%s)", got.head.status, url));
  else out.body = std::move(body);
  return out;
}

// getOnce, tried again with waits while the failure may pass; each retry is logged.
answer getWithRetries(const std::string& url, const LineSink& lg) {
  answer got = getOnce(url);
  for (int retry = 1; retry <= kMoreTries && !got.body && got.mayPass(); ++retry) {
    lg(format("  다시 시도 %s (%d/%d): %v", url, retry, kMoreTries, got.body.error()));
    waitBeforeRetry(retryDelay(retry, got.head));
    got = getOnce(url);
  }
  return got;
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
                                      const ManifestCheck& check) {
  std::optional<Error> invalid, lastFailure;
  int lastStatus = 0;  // of the last address that answered with an HTTP error
  for (const auto& url : urls) {
    lg(format("설치 정보 받는 중: %s", url));
    answer got = getWithRetries(url, lg);
    if (got.body) {
      auto accepted = check(got.body.value());
      if (accepted) return std::move(got.body.value());
      lg(format("설치 정보를 받지 못했습니다(%s): %v", url, accepted.error()));
      invalid = accepted.error();
      continue;
    }
    lg(format("설치 정보를 받지 못했습니다(%s): %v", url, got.body.error()));
    lastFailure = got.body.error();
    if (got.failure == NetFailure::none) lastStatus = got.head.status;
  }
  // A server that answered, even with an error, means the connection works: the player's internet is fine.
  if (invalid) return *invalid;
  if (lastStatus != 0)
    return Error(format("설치 서버에 문제가 있습니다 (HTTP %d).\n잠시 후 다시 실행해 주세요.", lastStatus));
  if (lastFailure) lg(format("연결 실패 상세: %v", *lastFailure));
  return Error("서버에 연결하지 못했습니다.\n인터넷 연결을 확인한 뒤 잠시 후 다시 실행해 주세요.");
}

Result<std::string> fetchManifest(const std::string& manifestURL, const LineSink& lg, const ManifestCheck& check) {
  return fetchManifestFrom(manifestURLs(manifestURL, fallbackManifestURLs), lg, check);
}

}  // namespace tavoro
