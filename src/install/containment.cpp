#include "install/containment.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "base/casefold.h"
#include "base/paths.h"
#include "base/strutil.h"

namespace tavoro {
namespace {

// Windows file names ignore letter case; elsewhere they are compared exactly.
bool sameElement(const std::string& a, const std::string& b) {
  return pathSeparator() == '\\' ? fileNameFold(a) == fileNameFold(b) : a == b;
}

// The elements of an absolute, cleaned path, the volume first ("C:", or "" twice and the host and share of a UNC
// path; natively "" for the root). Empty when the path is not absolute.
std::vector<std::string> absoluteElements(const std::string& abs) {
  const char sep = pathSeparator();
  const bool absolute = sep == '/' ? startsWith(abs, "/")
                                   : startsWith(abs, "\\\\") || (abs.size() >= 3 && abs[1] == ':' && abs[2] == '\\');
  if (!absolute) return {};
  std::vector<std::string> elements;
  for (std::size_t begin = 0; begin <= abs.size();) {
    const std::size_t end = std::min(abs.find(sep, begin), abs.size());
    elements.push_back(abs.substr(begin, end - begin));
    begin = end + 1;
  }
  while (elements.size() > 1 && elements.back().empty()) elements.pop_back();  // the root's own separator
  return elements;
}

// How many elements the absolute, cleaned `path` lies below `root` (0 for the root itself); none when it is not
// at or below it. Both are compared as plain text, never in the extended-length form, whose prefix MinGW's path
// algebra misreads; both are cleaned, so no ".." is left below the root and an element-wise prefix test is the
// whole check.
std::optional<std::size_t> depthBelow(const std::string& root, const std::string& path) {
  const std::vector<std::string> base = absoluteElements(mustAbs(root));
  const std::vector<std::string> target = absoluteElements(mustAbs(path));
  if (base.empty() || target.size() < base.size()) return std::nullopt;
  for (std::size_t i = 0; i < base.size(); ++i)
    if (!sameElement(base[i], target[i])) return std::nullopt;
  return target.size() - base.size();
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
