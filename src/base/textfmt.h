#pragma once
// printf-like formatting with the verbs the program's texts use:
//   %s %v %w  the argument's text (an Error's text, "true"/"false" for a flag, decimal for a number)
//   %d        a decimal integer (an optional width right-aligns it: %3d)
//   %q        the text double-quoted with special characters escaped
//   %%        a percent sign

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/result.h"

namespace tavoro {

/// One formatting argument, already turned into text.
struct FormatArg {
  std::string text;
  FormatArg(std::string_view s) : text(s) {}
  FormatArg(const std::string& s) : text(s) {}
  FormatArg(const char* s) : text(s) {}
  FormatArg(const Error& e) : text(e.text()) {}
  FormatArg(bool b) : text(b ? "true" : "false") {}
  template <class N, class = std::enable_if_t<std::is_integral_v<N> && !std::is_same_v<N, bool>>>
  FormatArg(N n) : text(std::to_string(n)) {}
};

/// Formats `fmt` with the arguments in order; a verb without an argument prints "%!v(MISSING)".
std::string formatArgs(std::string_view fmt, const std::vector<FormatArg>& args);

/// Formats `fmt` with the arguments in order.
template <class... A>
std::string format(std::string_view fmt, const A&... args) {
  return formatArgs(fmt, {FormatArg(args)...});
}

/// The text in double quotes, with quotes, backslashes, control and other unprintable characters escaped
/// (\n, \t, \xNN, \uNNNN); invalid UTF-8 bytes become \xNN.
std::string quote(std::string_view text);

/// The number of Unicode code points in UTF-8 text (an invalid byte counts as one).
std::size_t codePoints(std::string_view text);

/// The columns text takes on a console: East Asian wide characters (Hangul, CJK, full-width forms) count two,
/// every other character (and each invalid byte) one.
std::size_t displayColumns(std::string_view text);

/// The longest start of the text that fits in `columns` console columns; it never ends inside a character.
std::string_view cutToColumns(std::string_view text, std::size_t columns);

/// `value` followed by the form of `particle` that its last sounding character takes: 을/를, 이/가, 은/는, 과/와,
/// 이라/라, or 으로/로 (a final ㄹ takes 로); either form of a pair may be passed. Closing brackets, quotes and
/// blanks at the end are passed over; a Hangul syllable is judged by its final consonant, a digit by its Korean
/// reading, a Latin word by the Korean reading of its ending (one letter or an abbreviation of up to four capitals
/// by the letter's name); any other ending (or an empty value) takes the double form, "을(를)" or
/// "(으)로". A particle outside these pairs is appended as it is.
std::string withParticle(std::string_view value, std::string_view particle);

}  // namespace tavoro
