#include "install/containment.h"

#include <filesystem>

#include "base/paths.h"
#include "base/strutil.h"

namespace tavoro {
namespace {

bool sameElement(const std::filesystem::path& a, const std::filesystem::path& b) {
#ifdef _WIN32
  return equalsIgnoreCaseSimple(pathText(a), pathText(b));  // Windows file names ignore letter case
#else
  return a == b;
#endif
}

// How many elements the absolute, cleaned `path` lies below `root` (0 for the root itself); none when it is not
// at or below it. Both forms are cleaned, so no ".." element is left below the root directory: a lexical prefix
// test of the elements is the whole check.
std::optional<std::size_t> depthBelow(const std::string& root, const std::string& path) {
  const std::filesystem::path base = fsPath(mustAbs(root));
  const std::filesystem::path target = fsPath(mustAbs(path));
  if (!base.is_absolute() || !target.is_absolute()) return std::nullopt;
  if (!sameElement(base.root_name(), target.root_name())) return std::nullopt;
  const std::filesystem::path under = base.relative_path(), rest = target.relative_path();
  auto t = rest.begin();
  for (const auto& element : under) {
    if (t == rest.end() || !sameElement(element, *t)) return std::nullopt;
    ++t;
  }
  return static_cast<std::size_t>(std::distance(t, rest.end()));
}

// The real form of a folder that may not exist yet: its deepest part that exists (a link counts, even one
// leading nowhere) resolved, the missing rest appended as it stands.
std::optional<std::string> realFolder(const std::string& dir) {
  std::string existing = mustAbs(dir), missing;
  for (;;) {
    std::error_code ec;
    if (std::filesystem::symlink_status(fsPath(existing), ec).type() != std::filesystem::file_type::not_found) break;
    const std::string parent = parentDir(existing);
    if (parent == existing) return std::nullopt;
    missing = joinPath({baseName(existing), missing});
    existing = parent;
  }
  const auto real = resolvedPath(existing);
  if (!real || missing.empty()) return real;
  return joinPath({*real, missing});
}

}  // namespace

bool isInside(const std::string& root, const std::string& path) {
  const auto depth = depthBelow(root, path);
  return depth && *depth > 0;
}

bool staysInside(const std::string& root, const std::string& path) {
  if (!isInside(root, path)) return false;
  const auto realRoot = realFolder(root);
  const auto realHome = realFolder(parentDir(mustAbs(path)));
  return realRoot && realHome && depthBelow(*realRoot, *realHome);
}

}  // namespace tavoro
