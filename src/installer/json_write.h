#pragma once
// JSON text for files that other programs (launchers) and later runs read back: two-blank indentation, object
// members in ascending byte order of their names, no line break after the last brace, and <, >, & written as
// \u003c, \u003e, \u0026 (as well as U+2028 and U+2029 as escapes) so the text is safe inside any HTML or script
// a launcher might show it in.

#include <nlohmann/json.hpp>
#include <string>

namespace tavoro::json {

/// The indented text of `value` with sorted members; invalid UTF-8 in strings is replaced by U+FFFD.
std::string indentedText(const nlohmann::json& value);

}  // namespace tavoro::json
