#include "ui/window_script.h"

#include "embedded/access_script.h"
#include "embedded/chooser_script.h"
#include "embedded/common_script.h"
#include "embedded/folder_script.h"
#include "embedded/progress_script.h"
#include "embedded/window_types.h"

namespace tavoro {
namespace {

// Each script is a self-contained PowerShell file: the C# types as the literal here-string $TBTypes (its text
// holds no line starting with '@, which would end it), then the shared block, which compiles them, and the
// screen-reader block, which the window's part uses.
std::string withCommon(std::string_view own) {
  std::string text = "$TBTypes = @'\n";
  text += embedded::window_types;
  text += "\n'@\n";
  text += embedded::common_script;
  text += '\n';
  text += embedded::access_script;
  text += '\n';
  text += own;
  return text;
}

}  // namespace

std::string progressScript() { return withCommon(embedded::progress_script); }

std::string chooserScript() { return withCommon(embedded::chooser_script); }

std::string folderScript() { return withCommon(embedded::folder_script); }

}  // namespace tavoro
