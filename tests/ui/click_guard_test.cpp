#include "ui/click_guard.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

using namespace std::chrono_literals;

// The clicks after a change: within the double-click time they finish the gesture before it, from then on
// they are the player's.
TEST(ClickGuard, IgnoresClicksWithinTheDoubleClickTimeAfterAChange) {
  const clickGuard::Clock::time_point t0{};
  const struct {
    std::chrono::milliseconds after;
    bool accepted;
  } cases[] = {{0ms, false}, {120ms, false}, {499ms, false}, {500ms, true}, {2s, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after.count());
    clickGuard guard(500ms);
    EXPECT_TRUE(guard.accepts(t0 + c.after));  // nothing changed yet
    guard.changedAt(t0);
    EXPECT_EQ(guard.accepts(t0 + c.after), c.accepted);
  }
  clickGuard guard(500ms);
  guard.changedAt(t0);
  guard.changedAt(t0 + 1s);  // a later change starts the time again
  EXPECT_FALSE(guard.accepts(t0 + 1200ms));
}

}  // namespace
}  // namespace tavoro
