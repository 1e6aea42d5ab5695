#include "containment.h"

#include <filesystem>

#include "folders.h"
#include "paths.h"

namespace tavoro {
namespace {

bool sameElement(const std::filesystem::path& a, const std::filesystem::path& b) {
#ifdef _WIN32
  return equalsIgnoreCaseSimple(pathText(a), pathText(b));  // Windows file names ignore letter case
#else
  return a == b;
#endif
}

}  // namespace

bool isInside(const std::string& root, const std::string& path) {
  // Both forms are cleaned, so no ".." element is left below the root directory: a lexical prefix test of the
  // elements is the whole check.
  const std::filesystem::path base = fsPath(mustAbs(root));
  const std::filesystem::path target = fsPath(mustAbs(path));
  if (!base.is_absolute() || !target.is_absolute()) return false;
  if (!sameElement(base.root_name(), target.root_name())) return false;
  const std::filesystem::path under = base.relative_path(), rest = target.relative_path();
  auto t = rest.begin();
  for (const auto& element : under) {
    if (t == rest.end() || !sameElement(element, *t)) return false;
    ++t;
  }
  return t != rest.end();
}

}  // namespace tavoro
