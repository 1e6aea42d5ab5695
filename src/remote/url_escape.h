#pragma once
// Percent-encoding of the pieces of a request URL that come from outside text, and the decoding of such text.

#include <optional>
#include <string>
#include <string_view>

namespace tavoro {

/// The text as one URL path segment: every byte but A-Z a-z 0-9 - _ . ~ becomes %XX, so a "/" stays inside the
/// segment; in a text of dots alone the dots are encoded too, so "." or ".." can't be taken for a dot segment.
std::string pathSegmentEscape(std::string_view text);

/// The text as a query parameter value: every byte but A-Z a-z 0-9 - _ . ~ becomes %XX (a blank too).
std::string queryEscape(std::string_view text);

/// The value of one hexadecimal digit in either letter case, or -1.
int hexValue(char c);

/// The text with every %XX replaced by its byte ("+" stays "+"); nullopt when a "%" lacks two hexadecimal digits.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace tavoro
