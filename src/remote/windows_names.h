#pragma once
// The names Windows reads as another name than the one written: a manifest that lists one would write, on a
// player's PC, a different file than the operator checked, so such names are refused on every build.

#include <optional>
#include <string>
#include <string_view>

namespace tavoro {

/// True when Windows reads the one path element `element` as written: it does not end in a dot or a blank, holds
/// none of < > : " | ? *, and is no reserved device name (deviceNameStem). "." and ".." count as valid here:
/// cleaning the path resolves them.
bool isWindowsSafeElement(std::string_view element);

/// The first element of `path` (elements separated by "/" or "\\") that is not isWindowsSafeElement, or none.
std::optional<std::string> windowsUnsafeElement(std::string_view path);

}  // namespace tavoro
