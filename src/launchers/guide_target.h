#pragma once
// The guide target: how a detector says that its launcher is installed but holds no usable profile.

#include <string>

#include "launchers/launcher.h"

namespace tavoro {

/// A target of the kind Guide with the launcher's identifier `id`, its name and one of its folders; the detection
/// driver turns it into the launcher's notice and never offers it.
Target guideTarget(const std::string& id, const std::string& name, const std::string& root);

}  // namespace tavoro
