#include "remote/redirect.h"

#include "base/strutil.h"
#include "base/textfmt.h"

namespace tavoro {
namespace {

// The scheme of an absolute address in lower case, "" when `url` has none.
std::string schemeOf(const std::string& url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return "";
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = url[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' ||
                                                                                      c == '-' || c == '.'));
    if (!ok) return "";
  }
  return asciiLower(url.substr(0, colon));
}

}  // namespace

Result<std::string> redirectTarget(const std::string& from, const std::string& location) {
  const std::string fromScheme = schemeOf(from);
  const std::size_t authority = from.find("://") + 3;
  const std::size_t pathAt = std::min(from.find_first_of("/?#", authority), from.size());
  std::string target;
  if (!schemeOf(location).empty()) target = location;
  else if (location.starts_with("//")) target = fromScheme + ":" + location;
  else if (location.starts_with("/")) target = from.substr(0, pathAt) + location;
  else {
    // Relative to the folder of the path, without its query or fragment.
    const std::string path = from.substr(pathAt, from.find_first_of("?#", pathAt) - pathAt);
    const std::size_t slash = path.rfind('/');
    target = from.substr(0, pathAt) + (slash == std::string::npos ? "/" : path.substr(0, slash + 1)) + location;
  }
  const std::string to = schemeOf(target);
  if (to != "http" && to != "https") return Error(format("redirect to %q is not a web address", location));
  if (fromScheme == "https" && to == "http") return Error(format("redirect from https to %q", location));
  return target;
}

}  // namespace tavoro
