/*
 * Stateless text helpers that work byte by byte, leaving non-ASCII bytes as they are.
 */
#include "base/strutil.h"

#include <algorithm>

namespace tavoro {

std::string trim(std::string_view s) {
  constexpr std::string_view space = " \t\r\n\v\f";
  const auto first = s.find_first_not_of(space);
  // Text of white space alone ends here; going on, substr would throw for a start of npos.
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(space) - first + 1));
}

std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool endsWith(std::string_view s, std::string_view suffix) {
  // The length test comes first, or the subtraction would wrap around for a suffix longer than the
  // text.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::size_t controlCharAt(std::string_view s, std::size_t i) {
  // Unsigned, since 0xC2 in a signed char would be negative and pass for a byte below 0x20.
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x20 || b == 0x7F) return 1;
  if (b != 0xC2 || i + 1 >= s.size()) return 0;
  const auto next = static_cast<unsigned char>(s[i + 1]);
  // C2 85 gives 2, but C2 A0, the no-break space, gives 0.
  return next >= 0x80 && next <= 0x9F ? 2 : 0;
}

bool hasControlChar(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (controlCharAt(s, i) > 0) return true;
  return false;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

bool equalsIgnoreCaseSimple(const std::string& a, const std::string& b) {
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // Sizes are compared first because std::equal reads as many bytes of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return fold(x) == fold(y);
         });
}

}  // namespace tavoro
