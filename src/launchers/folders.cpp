/*
 * Builds the user's folder paths as a chain: homeDir reads the environment, appDataRoaming falls
 * back on it, and defaultMinecraftDir and playerOptionsFile append to that. An empty string means
 * unknown and is passed on without joining. candidateDirs filters path lists against the disk.
 */
#include "launchers/folders.h"

#include <algorithm>
#include <filesystem>

#include "base/paths.h"
#include "base/platform.h"
#include "base/strutil.h"

namespace tavoro {

std::string homeDir() {
#ifdef _WIN32
  return getEnv("USERPROFILE").value_or("");
#else
  return getEnv("HOME").value_or("");
#endif
}

std::string appDataRoaming() {
  if (auto appData = getEnv("APPDATA"); appData && !appData->empty()) return *appData;
  const std::string home = homeDir();
  return home.empty() ? std::string() : joinPath({home, "AppData", "Roaming"});
}

std::string defaultMinecraftDir() {
  const std::string roaming = appDataRoaming();
  return roaming.empty() ? std::string() : joinPath({roaming, ".minecraft"});
}

std::string playerOptionsFile() {
  const std::string dir = defaultMinecraftDir();
  return dir.empty() ? std::string() : joinPath({dir, "options.txt"});
}

std::vector<std::string> candidateDirs(const std::vector<std::string>& dirs) {
  std::vector<std::string> out;
  // With A and B on disk, {A, "", B, A} gives {A, B}.
  for (const auto& d : dirs)
    if (!d.empty() && isDir(d) && std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
  return out;
}

}  // namespace tavoro
