#pragma once
// A few threads that work through numbered tasks: the downloads of the file step and the hashing of files.

#include <cstddef>
#include <functional>

namespace tavoro {

/// The most file hashings running at once, and the most downloads from one host (fetchBatch allows twice as
/// many in all).
inline constexpr std::size_t kParallelTransfers = 6;

/// The number of threads forEachParallel uses: kParallelTransfers unless a test changed it.
std::size_t transferWorkers();
/// Changes transferWorkers() (a test compares a run on one thread with a run on several).
void setTransferWorkers(std::size_t workers);

/// Runs task(i) for every i below `n` on up to transferWorkers() threads, starting the tasks in ascending order
/// of i; returns when all have ended. With one worker, or one task, everything runs on the calling thread.
void forEachParallel(std::size_t n, const std::function<void(std::size_t)>& task);

}  // namespace tavoro
