#include "ui/window_handover.h"

#include <mutex>

namespace tavoro {
namespace {

struct Held {
  std::mutex m;
  std::unique_ptr<WaitWindow> window;
  std::function<bool()> cancelled;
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
  h.cancelled = h.window ? std::move(cancelled) : nullptr;
}

void releaseHeldWindow() {
  Held& h = held();
  std::unique_ptr<WaitWindow> closing;  // closed outside the lock: closing waits for the window's thread
  {
    std::lock_guard lock(h.m);
    closing = std::move(h.window);
    h.cancelled = nullptr;
  }
}

bool heldWindowCancelled() {
  Held& h = held();
  std::lock_guard lock(h.m);
  return h.cancelled && h.cancelled();
}

}  // namespace tavoro
