#include "remote/retry.h"

#include <gtest/gtest.h>

#include <chrono>

#include "base/build_settings.h"

namespace tavoro {
namespace {

using std::chrono::milliseconds;

TEST(RetryAfter, SecondsOrAnHTTPDateCappedAtThirtySeconds) {
  const auto now = std::chrono::system_clock::from_time_t(784111777);  // Sun, 06 Nov 1994 08:49:37 GMT
  EXPECT_EQ(retryAfterDelay("1", now), milliseconds(1000));
  EXPECT_EQ(retryAfterDelay("120", now), kRetryAfterCap);
  EXPECT_EQ(retryAfterDelay("Sun, 06 Nov 1994 08:49:47 GMT", now), milliseconds(10000));
  EXPECT_EQ(retryAfterDelay("Sun, 06 Nov 1994 08:40:00 GMT", now), milliseconds(0));
  EXPECT_EQ(retryAfterDelay("", now), std::nullopt);
  EXPECT_EQ(retryAfterDelay("soon", now), std::nullopt);
  for (int n = 1; n <= 3; ++n) {
    const long long d = backoffDelay(n).count(), base = 1000LL << (n - 1);
    EXPECT_GE(d, base * 8 / 10);
    EXPECT_LE(d, base * 12 / 10);
  }
}

TEST(RetryDelay, RetryAfterNeverShortensTheBackoff) {
  HttpHead head;
  for (const char* asked : {"0", "Sun, 06 Nov 1994 08:49:37 GMT", ""}) {
    SCOPED_TRACE(asked);
    head.retryAfter = asked;
    EXPECT_GE(retryDelay(2, head), milliseconds(1600));  // 2 s less a fifth
  }
  head.retryAfter = "20";
  EXPECT_EQ(retryDelay(1, head), milliseconds(20'000));
}

// How long waitBeforeRetry(delay, stop) really slept.
milliseconds timeOfWait(milliseconds delay, const std::function<bool()>& stop = {}) {
  const auto start = std::chrono::steady_clock::now();
  waitBeforeRetry(delay, stop);
  return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
}

class RetryWaitTest : public testing::Test {
 protected:
  void TearDown() override { setRetryWaitScale(retryWaitScale); }
};

TEST_F(RetryWaitTest, SleepsTheDelayTimesTheScale) {
  const struct {
    double scale;
    milliseconds delay, atLeast, below;
  } cases[] = {
      {1, milliseconds(300), milliseconds(300), milliseconds(30'000)},
      {0.01, milliseconds(60'000), milliseconds(600), milliseconds(30'000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    setRetryWaitScale(c.scale);
    const milliseconds took = timeOfWait(c.delay);
    EXPECT_GE(took, c.atLeast);
    EXPECT_LT(took, c.below);
  }
}

TEST_F(RetryWaitTest, WakesWhenStopTurnsTrue) {
  setRetryWaitScale(1);
  int looks = 0;
  EXPECT_LT(timeOfWait(milliseconds(60'000), [&looks] { return ++looks == 3; }), milliseconds(30'000));
  EXPECT_EQ(looks, 3);
}

}  // namespace
}  // namespace tavoro
