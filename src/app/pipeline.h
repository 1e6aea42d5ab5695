#pragma once
// The install run, from the manifest to the text shown to the player.

#include <memory>
#include <optional>
#include <string>

#include "base/log.h"
#include "base/result.h"
#include "install/apply.h"
#include "remote/manifest.h"
#include "ui/ui.h"

namespace tavoro {

struct RunResult {
  std::string summary;                   ///< the text to show on success
  std::unique_ptr<ProgressUI> progress;  ///< the display the run opened; null when it stopped before opening one
  std::optional<Error> error;
};

/// Brings an extra mods folder of the target in line with the manifest's mods (nothing else goes there): files,
/// old versions and the check with its one repair pass; fails with the file application's or the check's text.
Result<void> applyMirrorModsDir(const Manifest& m, const std::string& gameDir, const std::string& modsDir,
                                const SkipMap& skip, logger& lg);

/// Runs one install against the manifest at `manifestURL` (then the build-time fallbacks).
RunResult run(const std::string& manifestURL, bool batch, UI& ui, logger& lg);

}  // namespace tavoro
