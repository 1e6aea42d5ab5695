#pragma once
// When and how long to wait before trying a request again.

#include <chrono>
#include <optional>
#include <string_view>

#include "remote/httpx.h"

namespace tavoro {

/// Tries after the first one for a failure that may pass.
inline constexpr int kMoreTries = 3;
/// The longest wait a Retry-After header can ask for.
inline constexpr std::chrono::milliseconds kRetryAfterCap{30'000};

/// True for the statuses a server gives when it may answer a moment later: 408, 429, 500, 502, 503, 504.
bool retryableStatus(int status);
/// True for a failure of the connection that a new attempt may not meet: connect, stall, dropped, time limit.
bool retryableFailure(NetFailure failure);

/// The wait before retry `n` (1, 2, 3 …): 1 s, 2 s, 4 s …, spread by ±20 % at random.
std::chrono::milliseconds backoffDelay(int n);
/// The wait a Retry-After value asks for, seconds or an HTTP date, capped at kRetryAfterCap; none when it is
/// empty or unreadable.
std::optional<std::chrono::milliseconds> retryAfterDelay(std::string_view value,
                                                         std::chrono::system_clock::time_point now);
/// The wait before retry `n` of an answer: the backoff, or its Retry-After when that is longer.
std::chrono::milliseconds retryDelay(int n, const HttpHead& head);

/// Sleeps `delay`, scaled by the test scale, waking early when `stop` turns true (checked every 50 ms).
void waitBeforeRetry(std::chrono::milliseconds delay, const std::function<bool()>& stop = {});
/// Scales every later waitBeforeRetry (tests use a small fraction); the build's retryWaitScale until changed.
void setRetryWaitScale(double scale);

}  // namespace tavoro
