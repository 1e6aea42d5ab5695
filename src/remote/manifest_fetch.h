#pragma once
// The manifest from the first address that answers with a valid one, signed by a trusted key when the build
// trusts any.

#include <string>
#include <vector>

#include "base/log.h"
#include "base/result.h"
#include "remote/manifest.h"

namespace tavoro {

/// The keys this build trusts (TAVORO_MANIFEST_KEYS) as DER, decoded once; fails naming the first bad key.
const Result<std::vector<std::string>>& buildTrustedKeys();

/// True when this build trusts at least one key, so it takes only signed manifests and keeps serials.
bool buildTakesSignedManifests();

/// The manifest from the first of `urls` that answers with a valid one, an invalid one counting as a failed
/// address. With `keys`, an address counts only when one of them signs the exact bytes (fetchManifestFrom's
/// signature step, checked before parsing) and the document keeps checkSignedRules. The error is the
/// player-facing text of fetchManifestFrom; `lastError` receives its last technical error as that gives it.
Result<Manifest> fetchValidManifestFrom(const std::vector<std::string>& urls, const std::vector<std::string>& keys,
                                        const LineSink& lg, std::string* lastError = nullptr);

/// fetchValidManifestFrom with `manifestURL` followed by the build-time fallbacks and the build's trusted keys.
Result<Manifest> fetchValidManifest(const std::string& manifestURL, const LineSink& lg,
                                    std::string* lastError = nullptr);

}  // namespace tavoro
