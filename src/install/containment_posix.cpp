/*
 * Resolves every link in an existing path with realpath, giving staysInside real folders to
 * compare.
 */
#include <climits>
#include <cstdlib>
#include <memory>

#include "install/containment.h"

namespace tavoro {

std::optional<std::string> resolvedPath(const std::string& existing) {
  // Given a null buffer, realpath allocates the answer itself, so it must be released with free.
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(existing.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

}  // namespace tavoro
