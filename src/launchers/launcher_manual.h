#pragma once
// The game folder that the player names by hand: always offered, always last in the list.

#include <string>
#include <vector>

#include "launchers/launcher.h"

namespace tavoro {

/// The folder the player typed for the manual entry, exactly as typed; "" until then.
extern std::string chosenFolder;

/// The detector of the manual entry: one fixed target whose set-up checks `chosenFolder`.
class manualLauncher : public Launcher {
 public:
  std::vector<Target> Detect(const Manifest& m) override;
  std::string DisplayName() const override { return "직접 지정"; }
  std::string ID() const override { return "manual"; }
};

/// The player's input as a plain path: quotes and blanks dropped, a file:// address decoded, the <사용자ID>
/// placeholder and %VAR% references filled in.
std::string normalizeUserPath(const std::string& input);

/// Checks that the typed folder exists and looks like a game folder, creates its mods folder and returns its
/// absolute path; fails with the player-facing reason.
Result<std::string> setupManual(const std::string& folder);

/// The game folder setupManual would take for `folder` (normalized and absolute), or "" when none was given.
std::string manualGameDir(const std::string& folder);

}  // namespace tavoro
