#pragma once
// Modrinth projects named by the manifest, turned into ordinary file entries at install time: the newest
// version for the manifest's Minecraft version and loader, and its main file.

#include <string>
#include <string_view>

#include "base/build_settings.h"
#include "base/log.h"
#include "base/result.h"
#include "remote/manifest.h"

namespace tavoro {

/// The entry for the version of `dep` that the Modrinth API at `apiBase` lists first for `mc` and `loader`
/// (release before beta before the rest, later publication first), built from its primary file (else its first).
/// Fails with the player-facing text for a failed fetch (retried as fetchMetadata does, its details logged to
/// `log`, or to the process log when that is empty), an unreadable answer, no version, or a version without
/// files.
Result<File> ResolveModrinth(const ModrinthDep& dep, const std::string& mc, const std::string& loader,
                             const std::string& apiBase = modrinthAPI, const LineSink& log = {});

/// The entry that the API's `answer` (its list of versions of `dep` for `mc` and `loader`) gives, as
/// ResolveModrinth picks it; fails with its texts for an unreadable answer, no version or a version without files.
Result<File> modrinthEntry(const ModrinthDep& dep, std::string_view answer, const std::string& mc,
                           const std::string& loader);

/// Appends the resolved entry of every project in `m.Modrinth` to `m.Files`, in order, logging
/// "  자동 해석 PROJECT -> PATH" for each; stops at the first error, keeping the entries appended before it.
Result<void> Resolve(Manifest& m, const LineSink& log, const std::string& apiBase = modrinthAPI);

}  // namespace tavoro
