#include "remote/retry.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <thread>

#include "base/build_settings.h"

namespace tavoro {
namespace {

std::atomic<double> waitScale{retryWaitScale};

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar (Howard Hinnant's algorithm).
long long daysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The preferred HTTP date form, "Sun, 06 Nov 1994 08:49:37 GMT", as seconds since 1970.
std::optional<long long> httpDateSeconds(std::string_view value) {
  static constexpr std::string_view months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  char weekday[4] = {}, month[4] = {}, zone[4] = {};
  int day = 0, year = 0, hour = 0, minute = 0, second = 0;
  const std::string text(value);
  if (std::sscanf(text.c_str(), "%3s, %d %3s %d %d:%d:%d %3s", weekday, &day, month, &year, &hour, &minute, &second,
                  zone) != 8 ||
      std::string_view(zone) != "GMT")
    return std::nullopt;
  const auto at = months.find(month);
  if (at == std::string_view::npos || at % 3 != 0 || day < 1 || day > 31) return std::nullopt;
  const auto m = static_cast<unsigned>(at / 3 + 1);
  return daysFromCivil(year, m, static_cast<unsigned>(day)) * 86400 + hour * 3600 + minute * 60 + second;
}

}  // namespace

bool retryableStatus(int status) {
  switch (status) {
    case 408:
    case 429:
    case 500:
    case 502:
    case 503:
    case 504: return true;
    default: return false;
  }
}

bool retryableFailure(NetFailure failure) {
  return failure == NetFailure::connect || failure == NetFailure::stall || failure == NetFailure::dropped ||
         failure == NetFailure::timeLimit;
}

std::chrono::milliseconds backoffDelay(int n) {
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_real_distribution<double> spread(0.8, 1.2);
  const double base = 1000.0 * static_cast<double>(1u << std::clamp(n - 1, 0, 10));
  return std::chrono::milliseconds(static_cast<long long>(base * spread(random)));
}

std::optional<std::chrono::milliseconds> retryAfterDelay(std::string_view value,
                                                         std::chrono::system_clock::time_point now) {
  if (value.empty()) return std::nullopt;
  long long seconds = 0;
  if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    if (value.size() > 6) return kRetryAfterCap;  // more than any cap: no need to read it
    seconds = std::stoll(std::string(value));
  } else if (auto at = httpDateSeconds(value)) {
    const auto nowSeconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    seconds = std::max<long long>(*at - nowSeconds, 0);
  } else {
    return std::nullopt;
  }
  return std::min<std::chrono::milliseconds>(std::chrono::seconds(seconds), kRetryAfterCap);
}

std::chrono::milliseconds retryDelay(int n, const HttpHead& head) {
  // A server may ask for a longer pause, never a shorter one: a date in the past must not make the tries a burst.
  const auto backoff = backoffDelay(n);
  const auto asked = retryAfterDelay(head.retryAfter, std::chrono::system_clock::now());
  return asked ? std::max(*asked, backoff) : backoff;
}

void waitBeforeRetry(std::chrono::milliseconds delay, const std::function<bool()>& stop) {
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(delay * waitScale.load());
  while (std::chrono::steady_clock::now() < end) {
    if (stop && stop()) return;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        std::chrono::milliseconds(50), end - std::chrono::steady_clock::now()));
  }
}

void setRetryWaitScale(double scale) { waitScale = scale; }

}  // namespace tavoro
