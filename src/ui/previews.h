#pragma once
// Pictures of every window, drawn by the window scripts off screen from sample data, for development: the
// chooser with its different lists, the progress and result pages, the folder prompt.

#include <string>
#include <vector>

#include "base/result.h"
#include "launchers/launcher.h"
#include "remote/manifest.h"
#include "ui/pshost.h"

namespace tavoro {

/// The manifest the pictures show: Minecraft 26.2, profile "타보로 26.2", name "타보로".
Manifest previewManifest();

/// The first screen: a Dawn profile, the official launcher's create-new entry, a blocked CurseForge instance and
/// the manual entry.
std::vector<Target> previewFirstScreen(const Manifest& m);

/// A list taller than the window, so that it scrolls.
std::vector<Target> previewLongList(const Manifest& m);

/// A launcher found without a Fabric profile: its notice, its blocked profiles, the official create-new entry.
std::vector<Target> previewNoFabric(const Manifest& m);

/// Saves the ten pictures into `folder` (created when missing), the result page showing `resultText`; the first
/// failure ends it.
Result<void> savePreviews(const std::string& folder, const std::string& resultText);

/// Saves a picture of the progress window showing the status record `status` to `output`.
Result<void> previewProgress(const std::string& output, const std::string& status, const EnvEntries& env);

}  // namespace tavoro
