#include "launchers/detect_io.h"

#include <algorithm>
#include <filesystem>

#include "base/paths.h"

namespace tavoro {

std::vector<std::string> subfolderNames(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(fsPath(dir), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = pathText(it->path().filename());
    // isDir follows links, as the launchers do when they open a profile folder.
    if (isDir(joinPath({dir, name}))) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> readWholeFile(const std::string& path) {
  auto bytes = readFile(path);
  if (!bytes) return std::nullopt;
  return std::move(bytes.value());
}

}  // namespace tavoro
