#pragma once
// Small text helpers shared across the program. All work on bytes; case folding is ASCII only.

#include <string>
#include <string_view>
#include <vector>

namespace tavoro {

/// The text without surrounding white space (blank, tab, CR, LF, VT, FF).
std::string trim(std::string_view s);
/// The text with A-Z turned into a-z.
std::string asciiLower(std::string_view s);
bool startsWith(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);
/// The length in bytes of a control character at s[i]: 1 for a byte below 0x20 or DEL, 2 for U+0080 to U+009F
/// in UTF-8; 0 when none starts there.
std::size_t controlCharAt(std::string_view s, std::size_t i);
/// True when the text holds a control character. Such a character in a name (a NUL above all) can make the
/// system see another name than the one that was checked.
bool hasControlChar(std::string_view s);
/// The parts joined with `sep` between them.
std::string join(const std::vector<std::string>& parts, std::string_view sep);

/// Equal after folding ASCII A-Z to a-z; no other case folding.
bool equalsIgnoreCaseSimple(const std::string& a, const std::string& b);
}  // namespace tavoro
