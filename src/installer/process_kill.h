#pragma once
// Ending running game clients before their files are replaced.

namespace tavoro {

/// Ends every running Minecraft game client through PowerShell and returns how many it found and told to stop;
/// 0 when there were none or anything went wrong (no PowerShell, a failing query). Logs nothing.
int killMinecraft();

}  // namespace tavoro
