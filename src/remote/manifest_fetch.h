#pragma once
// The manifest from the first address that answers with a valid one.

#include <string>

#include "base/log.h"
#include "base/result.h"
#include "remote/manifest.h"

namespace tavoro {

/// Fetches the manifest from `manifestURL` and the build-time fallbacks, an invalid one counting as a failed
/// address, and returns it validated; the error is the player-facing text of fetchManifestFrom, and
/// `lastError` receives its last technical error as fetchManifestFrom gives it.
Result<Manifest> fetchValidManifest(const std::string& manifestURL, const LineSink& lg,
                                    std::string* lastError = nullptr);

}  // namespace tavoro
