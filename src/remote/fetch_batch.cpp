#include "remote/fetch_batch.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "base/paths.h"
#include "base/strutil.h"
#include "remote/work_pool.h"

namespace tavoro {
namespace {

// The notes of the items, passed on in list order: the item whose turn it is writes straight through, later
// ones are held until every item before them has ended. Once an item has failed for good, the items that had
// ended before it are written, then its own notes, and nothing after: the failure is the log's last word.
class orderedNotes {
 public:
  orderedNotes(std::size_t n, const LineSink& out) : held_(n), done_(n, false), out_(out) {}

  LineSink sinkFor(std::size_t i) {
    return [this, i](const std::string& line) {
      std::lock_guard lock(mu_);
      if (closed_) return;
      if (i == next_) out_(line);
      else held_[i].push_back(line);
    };
  }

  void finished(std::size_t i) {
    std::lock_guard lock(mu_);
    if (closed_) return;
    done_[i] = true;
    while (next_ < done_.size() && done_[next_]) {
      if (++next_ == done_.size()) break;
      flush(next_);
    }
  }

  void failed(std::size_t k) {
    std::lock_guard lock(mu_);
    if (closed_) return;
    for (std::size_t i = next_ + 1; i < done_.size(); ++i)
      if (done_[i] && i != k) flush(i);
    if (k != next_) flush(k);
    closed_ = true;
  }

 private:
  void flush(std::size_t i) {
    for (const auto& line : held_[i]) out_(line);
    held_[i].clear();
  }

  std::mutex mu_;
  std::vector<std::vector<std::string>> held_;
  std::vector<bool> done_;
  std::size_t next_ = 0;
  bool closed_ = false;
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

// "scheme://host:port" of an address, in lower case: what one server's share of the connections is counted by.
std::string hostOf(const std::string& url) {
  const std::size_t scheme = url.find("://");
  const std::size_t from = scheme == std::string::npos ? 0 : scheme + 3;
  return asciiLower(url.substr(0, url.find_first_of("/?#", from)));
}

// Hands out the items in list order, each as soon as its host has a free connection, so that a pack split
// between two servers keeps both busy while one of them is at its limit.
class hostSlots {
 public:
  hostSlots(const std::vector<batchItem>& items, std::size_t perHost) : started_(items.size()), perHost_(perHost) {
    for (const auto& item : items) hosts_.push_back(hostOf(item.job.url));
  }

  /// The next item to start, waiting while only busy hosts have items left; none when all have started or the
  /// batch was stopped.
  std::optional<std::size_t> next() {
    std::unique_lock lock(mu_);
    for (;;) {
      if (stopped_) return std::nullopt;
      while (first_ < started_.size() && started_[first_]) ++first_;
      if (first_ == started_.size()) return std::nullopt;
      for (std::size_t i = first_; i < started_.size(); ++i) {
        if (started_[i] || busy_[hosts_[i]] >= perHost_) continue;
        started_[i] = true;
        ++busy_[hosts_[i]];
        return i;
      }
      freed_.wait(lock);
    }
  }

  void done(std::size_t i) {
    std::lock_guard lock(mu_);
    --busy_[hosts_[i]];
    freed_.notify_all();
  }

  void stop() {
    std::lock_guard lock(mu_);
    stopped_ = true;
    freed_.notify_all();
  }

 private:
  std::mutex mu_;
  std::condition_variable freed_;
  std::vector<std::string> hosts_;
  std::vector<bool> started_;
  std::map<std::string, std::size_t> busy_;
  std::size_t first_ = 0;
  std::size_t perHost_;
  bool stopped_ = false;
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
  std::atomic<std::size_t> failedAt{n};  // the item that failed for good first
  hostSlots slots(items, transferWorkers());

  const auto work = [&] {
    while (const auto next = slots.next()) {
      const std::size_t i = *next;
      transferHooks hooks;
      hooks.received = [&count](std::int64_t delta) { count.add(delta); };
      if (!items[i].job.size) hooks.sized = [&count](std::uint64_t size) { count.grow(size); };
      hooks.note = ordered.sinkFor(i);
      hooks.cancelled = [&failedAt, n] { return failedAt.load() != n; };
      failures[i] = downloadToPart(items[i].job, items[i].part, hooks);
      if (failures[i] && !failures[i]->cancelled) {
        std::size_t none = n;
        if (failedAt.compare_exchange_strong(none, i)) {
          ordered.failed(i);
          slots.stop();
        }
      }
      ordered.finished(i);
      slots.done(i);
    }
  };
  const std::size_t threads = std::min(n, 2 * transferWorkers());
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (auto& h : helpers) h.join();

  const std::size_t failed = failedAt.load();
  if (failed == n) return std::nullopt;
  for (const auto& item : items) removeQuietly(item.part);
  return batchFailure{failed, *failures[failed]};
}

}  // namespace tavoro
