#include "httpx.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "atomic_file.h"
#include "build_settings.h"
#include "paths.h"
#include "strutil.h"
#include "textfmt.h"

namespace tavoro {
namespace {

std::atomic<long long> timeLimitMs{300'000};

}  // namespace

std::chrono::milliseconds httpTimeLimit() { return std::chrono::milliseconds(timeLimitMs.load()); }

void setHttpTimeLimit(std::chrono::milliseconds limit) { timeLimitMs = limit.count(); }

Result<std::string> httpGet(const std::string& url) {
  auto response = transportGet(url, httpTimeLimit());
  if (!response) return response.error();
  if (response.value().status != 200) return Error(format("HTTP %d (%s)", response.value().status, url));
  return std::move(response.value().body);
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

Result<std::string> fetchManifestFrom(const std::vector<std::string>& urls, const LineSink& lg) {
  std::optional<Error> last;
  for (const auto& url : urls) {
    lg(format("설치 정보 받는 중: %s", url));
    auto body = httpGet(url);
    if (body) return body;
    lg(format("설치 정보를 받지 못했습니다(%s): %v", url, body.error()));
    last = body.error();
  }
  return last ? *last : Error("설치 정보 주소가 없습니다");
}

Result<std::string> fetchManifest(const std::string& manifestURL, const LineSink& lg) {
  return fetchManifestFrom(manifestURLs(manifestURL, fallbackManifestURLs), lg);
}

Result<void> downloadTo(const std::string& url, const std::string& dest, const Hash& h) {
  auto body = httpGet(url);
  if (!body) return body.error();
  if (!h.empty()) {
    auto got = h.sum(body.value());
    if (!got) return got.error();
    if (!sameDigest(got.value(), h.Want))
      return Error(format("내려받은 파일이 손상되어 설치하지 않았습니다.\n다시 실행해 보시고, 반복되면 관리자에게 "
                          "알려 주세요.\n(검증값 기대 %s / 실제 %s)",
                          h.Want, got.value()));
  }
  return writeFileAtomic(dest, body.value(), ".part");
}

}  // namespace tavoro
