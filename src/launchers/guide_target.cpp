/*
 * Builds the bare marker that launcherNotice consumes; Label, Setup and Guide stay unset.
 */
#include "launchers/guide_target.h"

namespace tavoro {

Target guideTarget(const std::string& id, const std::string& name, const std::string& root) {
  Target t;
  t.LauncherID = id;
  t.LauncherName = name;
  t.Root = root;
  t.Kind = TargetKind::Guide;
  return t;
}

}  // namespace tavoro
