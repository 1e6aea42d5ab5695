/*
 * An empty modsDir means none was named; other text comes back unchanged.
 */
#include "install/mods_folder.h"

#include "base/paths.h"

namespace tavoro {

std::string modsFolder(const std::string& gameDir, const std::string& modsDir) {
  return modsDir.empty() ? joinPath({gameDir, "mods"}) : modsDir;
}

}  // namespace tavoro
