#include "ui/window_handover.h"

#include <mutex>

namespace tavoro {
namespace {

struct Held {
  std::mutex m;
  std::unique_ptr<WaitWindow> window;
  std::shared_ptr<const std::function<bool()>> cancelled;  // asked outside the lock: it takes the waiter's own
  bool wasCancelled = false;                               // the window released last had been cancelled
};

Held& held() {
  static Held h;
  return h;
}

}  // namespace

void holdUntilNextWindow(std::unique_ptr<WaitWindow> window, std::function<bool()> cancelled) {
  releaseHeldWindow();
  Held& h = held();
  std::lock_guard lock(h.m);
  h.window = std::move(window);
  h.cancelled = h.window ? std::make_shared<const std::function<bool()>>(std::move(cancelled)) : nullptr;
  h.wasCancelled = false;
}

void releaseHeldWindow() {
  Held& h = held();
  std::unique_ptr<WaitWindow> closing;  // closed outside the lock: closing waits for the window's thread
  std::shared_ptr<const std::function<bool()>> cancelled;
  {
    std::lock_guard lock(h.m);
    closing = std::move(h.window);
    cancelled = std::move(h.cancelled);
  }
  if (!cancelled) return;
  const bool was = (*cancelled)();
  std::lock_guard lock(h.m);
  h.wasCancelled = h.wasCancelled || was;
}

bool heldWindowCancelled() {
  Held& h = held();
  std::shared_ptr<const std::function<bool()>> cancelled;
  {
    std::lock_guard lock(h.m);
    if (h.wasCancelled) return true;
    cancelled = h.cancelled;
  }
  return cancelled && (*cancelled)();
}

}  // namespace tavoro
