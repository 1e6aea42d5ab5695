#pragma once
// The download phase of the file step: every file that needs fetching, several at once, each into its own
// temporary file; all arrive intact or none is kept.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/log.h"
#include "remote/download.h"

namespace tavoro {

/// What the file step reports while its downloads run; both members may be empty.
struct transferWatch {
  /// Retry and failure lines of the downloads, in list order; empty: they go to the file step's line sink.
  LineSink notes;
  /// Bytes received so far and bytes to receive in all; called from the downloading threads, one at a time.
  std::function<void(std::uint64_t received, std::uint64_t total)> bytes;
};

/// One file of the batch and the temporary file it goes into.
struct batchItem {
  downloadJob job;
  std::string part;
};

/// The item whose download failed for good first, and why.
struct batchFailure {
  std::size_t index = 0;
  downloadFailure failure;
};

/// Downloads every item into its part file, at most transferWorkers() at once from one host and twice that in
/// all. The notes of an item reach `notes` only after those of every earlier item, so they read as a run one at
/// a time would write them. The first item to fail for good ends the others within about a second, its notes
/// are the last written, and every part file of the batch is deleted.
std::optional<batchFailure> fetchBatch(const std::vector<batchItem>& items, const LineSink& notes,
                                       const std::function<void(std::uint64_t, std::uint64_t)>& bytes);

}  // namespace tavoro
