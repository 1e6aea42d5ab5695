#pragma once
// Waiting for the install information in window mode: the fetch runs on a thread of its own, and once it has
// taken longer than a moment the player sees a small wait window with a cancel button.

#include <chrono>
#include <functional>
#include <optional>

#include "base/log.h"
#include "base/result.h"
#include "remote/manifest.h"

namespace tavoro {

/// How long the fetch may take before the wait window appears.
inline constexpr std::chrono::milliseconds kInfoWaitDelay{1000};

/// The fetch, given the sink for its log lines.
using InfoFetch = std::function<Result<Manifest>(const LineSink& log)>;

/// Runs `fetch` on its own thread, its lines going to `lg`, and returns its result; after kInfoWaitDelay the
/// wait window shows, and once the result has come it is held until the next window shows (window_handover.h).
/// Nullopt when the player cancelled while waiting: the fetch is then left to end on its own, and whatever it
/// logs after that is dropped.
std::optional<Result<Manifest>> awaitInstallInfo(const InfoFetch& fetch, logger& lg);

}  // namespace tavoro
