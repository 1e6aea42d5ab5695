#include "launchers/detect_io.h"

#include <algorithm>

#include "base/paths.h"
#include "base/platform.h"

namespace tavoro {

std::vector<std::string> subfolderNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const std::string& name : folderNames(dir).value_or(std::vector<std::string>{}))
    if (isDir(joinPath({dir, name}))) names.push_back(name);  // following links, as the launchers do
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> readWholeFile(const std::string& path) {
  auto bytes = readFile(path);
  if (!bytes) return std::nullopt;
  return std::move(bytes.value());
}

}  // namespace tavoro
