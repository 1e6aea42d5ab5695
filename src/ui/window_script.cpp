#include "ui/window_script.h"

#include "embedded/access_script.h"
#include "embedded/chooser_script.h"
#include "embedded/common_script.h"
#include "embedded/folder_script.h"
#include "embedded/progress_script.h"

namespace tavoro {
namespace {

// Each script is a self-contained PowerShell file: the shared block and the screen-reader block define what the
// window's part uses.
std::string withCommon(std::string_view own) {
  std::string text(embedded::common_script);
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
