#include "remote/work_pool.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace tavoro {
namespace {

std::atomic<std::size_t> workers{kParallelTransfers};

}  // namespace

std::size_t transferWorkers() { return workers.load(); }

void setTransferWorkers(std::size_t n) { workers = std::max<std::size_t>(n, 1); }

void forEachParallel(std::size_t n, const std::function<void(std::size_t)>& task) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < n; i = next++) task(i);
  };
  const std::size_t threads = std::min(transferWorkers(), n);
  if (threads <= 1) {
    work();
    return;
  }
  std::vector<std::thread> helpers;
  // A thread the system refuses leaves its share to the others; the calling thread works in any case.
  try {
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  } catch (const std::system_error&) {
  }
  work();
  for (auto& h : helpers) h.join();
}

}  // namespace tavoro
