#pragma once
// The install run, from the manifest to the text shown to the player.

#include <memory>
#include <optional>
#include <string>

#include "log.h"
#include "result.h"
#include "ui.h"

namespace tavoro {

struct RunResult {
  std::string summary;                   ///< the text to show on success
  std::unique_ptr<ProgressUI> progress;  ///< the display the run opened; null when it stopped before opening one
  std::optional<Error> error;
};

/// Runs one install against the manifest at `manifestURL` (then the build-time fallbacks).
RunResult run(const std::string& manifestURL, bool batch, UI& ui, logger& lg);

}  // namespace tavoro
