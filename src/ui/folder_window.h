#pragma once
// The folder prompt window: the title and the explanation go to the script in environment variables, the typed
// or browsed folder comes back as one line of UTF-8 on standard output (nothing when the player cancelled).

#include <optional>
#include <string>

#include "ui/pshost.h"
#include "ui/ui.h"

namespace tavoro {

/// What a folder prompt run gave: the answer (not ok for a cancel or an empty box), or why the window could not
/// be had.
struct FolderOutcome {
  FolderAnswer answer;
  std::optional<PSError> failed;
};

/// Asks for a game folder in a window. With `previewPath` set nothing is shown: the script saves its picture there
/// (`previewEnv` steers it) and a success returns a cancel.
FolderOutcome psAskFolder(const std::string& title, const std::string& prompt, const std::string& previewPath = "",
                          const EnvEntries& previewEnv = {});

}  // namespace tavoro
