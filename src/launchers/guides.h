#pragma once
// What the player reads about a target that can't be installed: its short reason, its guide and the steps to
// make a Fabric profile in its launcher.

#include <string>
#include <vector>

#include "launchers/launcher.h"
#include "remote/manifest.h"

namespace tavoro {

/// The short reason of a blocked target ("마크 1.20.1 · Forge", or "조건 불일치").
std::string blockedNote(const Target& t);
/// The steps to create a Fabric profile in the launcher `id`.
std::string fabricHowTo(const std::string& id, const std::string& name, const std::string& mc);

/// Why `t` can't be installed and what to do instead. `targets` may be null (no list at all), which offers the
/// official launcher's create-new row as if it were listed.
std::string disabledGuide(const std::vector<Target>* targets, const Manifest& m, const Target& t);

/// The explanation for a profile without the Fabric loader (`targets` as for disabledGuide).
std::string noFabricGuide(const std::vector<Target>* targets, const Manifest& m, const Target& t);

}  // namespace tavoro
