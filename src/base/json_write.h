#pragma once
// JSON text for files that other programs (launchers, the window scripts) and later runs read back. <, >, & are
// written as \u003c, \u003e, \u0026 (and U+2028, U+2029 as escapes) so the text is safe inside any HTML or script
// a reader might show it in; invalid UTF-8 in strings is replaced by U+FFFD.

#include <nlohmann/json.hpp>
#include <string>

namespace tavoro::json {

/// Two-blank indentation, object members in ascending byte order of their names, no line break after the last
/// brace.
std::string indentedText(const nlohmann::json& value);

/// One line without blanks, object members in the order they were added.
std::string compactText(const nlohmann::ordered_json& value);

}  // namespace tavoro::json
