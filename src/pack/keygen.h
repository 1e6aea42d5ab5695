#pragma once
// `tavoro-pack keygen` and `tavoro-pack sign`: the operator's key made once, and manifests signed with it.

#include <string>

#include "base/log.h"
#include "base/result.h"

namespace tavoro {

/// The key file's name inside the folder keygen is given.
inline constexpr const char* kKeyFileName = "tavoro-manifest.key";

/// Creates `dir` when missing and a new private key in DIR/tavoro-manifest.key, readable by its owner only,
/// never replacing an existing file; the last line given to `out` is "TAVORO_MANIFEST_KEYS=<base64>".
Result<void> keygen(const std::string& dir, const LineSink& out);

/// Writes MANIFEST.sig, the signature with the key in `keyFile` over the manifest's exact bytes, after checking
/// that a build with trusted keys would accept the manifest (its own rules and serial and pinned files); fails
/// with the first problem's text.
Result<void> signManifest(const std::string& manifest, const std::string& keyFile, const LineSink& out);

}  // namespace tavoro
