#pragma once
// Ending running game clients before their files are replaced.

#include <chrono>

#include "base/log.h"

namespace tavoro {

/// How long the PowerShell that ends the game may take.
inline constexpr std::chrono::milliseconds kKillMinecraftLimit{30'000};

/// Ends every running Minecraft game client through PowerShell and returns how many it found and told to stop;
/// 0 when there were none or anything went wrong (no PowerShell, a failing query). A PowerShell still running
/// after `limit` is ended, counts as none closed, and is the one case logged through `log`.
int killMinecraft(const LineSink& log, std::chrono::milliseconds limit = kKillMinecraftLimit);

}  // namespace tavoro
