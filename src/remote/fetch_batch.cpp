#include "remote/fetch_batch.h"

#include <atomic>
#include <mutex>

#include "base/paths.h"
#include "remote/work_pool.h"

namespace tavoro {
namespace {

// The notes of the items, passed on in list order: the item whose turn it is writes straight through, later
// ones are held until every item before them has ended.
class orderedNotes {
 public:
  orderedNotes(std::size_t n, const LineSink& out) : held_(n), done_(n, false), out_(out) {}

  LineSink sinkFor(std::size_t i) {
    return [this, i](const std::string& line) {
      std::lock_guard lock(mu_);
      if (i == next_) out_(line);
      else held_[i].push_back(line);
    };
  }

  void finished(std::size_t i) {
    std::lock_guard lock(mu_);
    done_[i] = true;
    while (next_ < done_.size() && done_[next_]) {
      if (++next_ == done_.size()) break;
      for (const auto& line : held_[next_]) out_(line);
      held_[next_].clear();
    }
  }

 private:
  std::mutex mu_;
  std::vector<std::vector<std::string>> held_;
  std::vector<bool> done_;
  std::size_t next_ = 0;
  const LineSink& out_;
};

// Bytes received over bytes to receive, for the progress display.
class byteCount {
 public:
  byteCount(std::uint64_t total, const std::function<void(std::uint64_t, std::uint64_t)>& report)
      : total_(total), report_(report) {}

  void add(std::int64_t delta) {
    std::lock_guard lock(mu_);
    received_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(received_) + delta);
    if (report_) report_(received_, std::max(received_, total_));
  }
  void grow(std::uint64_t size) {
    std::lock_guard lock(mu_);
    total_ += size;
  }

 private:
  std::mutex mu_;
  std::uint64_t received_ = 0;
  std::uint64_t total_;
  const std::function<void(std::uint64_t, std::uint64_t)>& report_;
};

}  // namespace

std::optional<batchFailure> fetchBatch(const std::vector<batchItem>& items, const LineSink& notes,
                                       const std::function<void(std::uint64_t, std::uint64_t)>& bytes) {
  const std::size_t n = items.size();
  std::uint64_t declared = 0;
  for (const auto& item : items) declared += item.job.size.value_or(0);
  byteCount count(declared, bytes);
  orderedNotes ordered(n, notes);
  std::vector<std::optional<downloadFailure>> failures(n);
  std::atomic<std::size_t> failedAt{n};  // the first item known to have failed for good

  forEachParallel(n, [&](std::size_t i) {
    // An item after a failed one is given up; one before it still runs, so the failure reported is the first in
    // list order, as a run one at a time would report it.
    if (i < failedAt.load()) {
      transferHooks hooks;
      hooks.received = [&count](std::int64_t delta) { count.add(delta); };
      if (!items[i].job.size) hooks.sized = [&count](std::uint64_t size) { count.grow(size); };
      hooks.note = ordered.sinkFor(i);
      hooks.cancelled = [&failedAt, i] { return failedAt.load() < i; };
      failures[i] = downloadToPart(items[i].job, items[i].part, hooks);
      if (failures[i] && !failures[i]->cancelled) {
        std::size_t seen = failedAt.load();
        while (i < seen && !failedAt.compare_exchange_weak(seen, i)) {
        }
      }
    }
    ordered.finished(i);
  });

  const std::size_t failed = failedAt.load();
  if (failed == n) return std::nullopt;
  for (const auto& item : items) removeQuietly(item.part);
  return batchFailure{failed, *failures[failed]};
}

}  // namespace tavoro
