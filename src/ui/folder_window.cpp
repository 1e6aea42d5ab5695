#include "ui/folder_window.h"

#include "base/strutil.h"
#include "ui/window_script.h"

namespace tavoro {

FolderOutcome psAskFolder(const std::string& title, const std::string& prompt, const std::string& previewPath,
                          const EnvEntries& previewEnv) {
  const bool preview = !previewPath.empty();
  PSRun run = runWindowScript("tavoro-folder-*.ps1", folderScript(),
                              {{"TAVORO_TITLE", title}, {"TAVORO_PROMPT", prompt}},
                              previewEntries(previewPath, previewEnv), preview ? ScriptRun::plain : ScriptRun::window);
  if (run.failed) return {{}, std::move(run.failed)};
  // The folder itself is judged by the manual target; here only an empty answer (a cancel, or OK on an empty
  // box) is told apart.
  if (preview || trim(run.out).empty()) return {};
  return {{psLastLine(run.out), true}, std::nullopt};
}

}  // namespace tavoro
