#pragma once
// Where a redirect leads, checked by our own rules, for a transport that follows redirects itself.

#include <string>

#include "base/result.h"

namespace tavoro {

/// The most redirects followed in a row.
inline constexpr int kMaxRedirects = 10;

/// The absolute address that `location` (absolute, scheme-relative, absolute-path or relative) names when it is
/// sent in an answer to `from`; an error when it leads to anything but http or https, or from https to http.
Result<std::string> redirectTarget(const std::string& from, const std::string& location);

}  // namespace tavoro
