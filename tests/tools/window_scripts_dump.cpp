// Writes the three window scripts, whole as the installer writes them out, into a folder, so that the syntax
// check reads exactly what PowerShell gets (the types' here-string, the shared blocks and the window's part).
// Usage: window_scripts_dump FOLDER

#include <cstdio>
#include <string>

#include "base/paths.h"
#include "ui/window_script.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const struct {
    const char* name;
    std::string text;
  } scripts[] = {{"chooser.ps1", tavoro::chooserScript()},
                 {"folder.ps1", tavoro::folderScript()},
                 {"progress.ps1", tavoro::progressScript()}};
  for (const auto& s : scripts) {
    if (auto written = tavoro::writeFile(tavoro::joinPath({argv[1], s.name}), s.text); !written) {
      std::fprintf(stderr, "%s: %s\n", s.name, written.error().text().c_str());
      return 1;
    }
  }
  return 0;
}
