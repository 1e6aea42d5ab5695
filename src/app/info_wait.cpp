#include "app/info_wait.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "ui/ui_contract.h"
#include "ui/window_handover.h"

namespace tavoro {
namespace {

// What the fetch thread and the waiting thread share. The fetch thread may outlive the wait (after a cancel), so
// it holds its own reference, and it reaches the log only through `lg`, which a cancel clears.
struct Waiting {
  std::mutex m;
  std::condition_variable changed;
  std::optional<Result<Manifest>> result;
  bool cancelled = false;
  logger* lg = nullptr;
};

}  // namespace

std::optional<Result<Manifest>> awaitInstallInfo(const InfoFetch& fetch, logger& lg) {
  auto waiting = std::make_shared<Waiting>();
  waiting->lg = &lg;
  const LineSink gated = [waiting](const std::string& line) {
    std::lock_guard lock(waiting->m);
    if (waiting->lg) waiting->lg->line(line);
  };
  std::thread([waiting, fetch, gated] {
    Result<Manifest> r = fetch(gated);
    std::lock_guard lock(waiting->m);
    waiting->result.emplace(std::move(r));
    waiting->changed.notify_all();
  }).detach();

  std::unique_ptr<WaitWindow> window;  // closed after `lock` is released: its cancel takes the lock
  std::unique_lock lock(waiting->m);
  const auto settled = [&] { return waiting->result.has_value() || waiting->cancelled; };
  if (!waiting->changed.wait_for(lock, kInfoWaitDelay, settled)) {
    lock.unlock();
    window = openWaitWindow([waiting] {
      std::lock_guard cancelLock(waiting->m);
      waiting->cancelled = true;
      waiting->changed.notify_all();
    });
    lock.lock();
    waiting->changed.wait(lock, settled);
  }
  if (waiting->cancelled) {
    waiting->lg = nullptr;
    return std::nullopt;
  }
  Result<Manifest> result = std::move(*waiting->result);
  lock.unlock();  // the hand-over takes its own lock, which is held while it asks `cancelled` (this one)
  // The information is here; the window stays until the next one is on screen, and a cancel now still counts.
  if (window) {
    holdUntilNextWindow(std::move(window), [waiting] {
      std::lock_guard cancelLock(waiting->m);
      return waiting->cancelled;
    });
  }
  return result;
}

}  // namespace tavoro
