#pragma once
// The rest of a double click: when a click closed a box or an overlay, or a window opened under the pointer,
// the clicks that follow within the system's double-click time belong to that gesture, not to what now lies
// under the pointer.

#include <chrono>
#include <optional>

namespace tavoro {

class clickGuard {
 public:
  using Clock = std::chrono::steady_clock;

  /// A guard for the system's double-click time.
  explicit clickGuard(std::chrono::milliseconds doubleClickTime) : window_(doubleClickTime) {}

  /// Something under the pointer changed at `at` (a box closed, a window opened).
  void changedAt(Clock::time_point at) { changed_ = at; }
  /// True when a click at `at` is the player's own, not the end of the gesture before the change.
  bool accepts(Clock::time_point at) const { return !changed_ || at - *changed_ >= window_; }

 private:
  std::chrono::milliseconds window_;
  std::optional<Clock::time_point> changed_;
};

}  // namespace tavoro
