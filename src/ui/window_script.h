#pragma once
// The window scripts as they are written out: the shared block (palette, scaling, drawing, window frame)
// followed by the window's own part.

#include <string>

namespace tavoro {

/// The whole text of the progress window's script.
std::string progressScript();

/// The whole text of the target chooser's script.
std::string chooserScript();

/// The whole text of the folder prompt's script.
std::string folderScript();

}  // namespace tavoro
