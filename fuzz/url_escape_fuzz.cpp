// Feeds arbitrary bytes to the URL escapes that put outside text (project ids, versions) into request addresses.
// The escaped text holds only unreserved characters and well-formed escapes, so it can't end a path segment or a
// query value early, and percent-decoding it gives back the input.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "remote/url_escape.h"

namespace {

using tavoro::fuzz::require;

bool unreserved(char c, std::string_view extra) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         extra.find(c) != std::string_view::npos;
}

void check(const std::string& escaped, std::string_view input, std::string_view extra) {
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '%') {
      require(unreserved(escaped[i], extra));
      continue;
    }
    require(i + 2 < escaped.size() && std::isxdigit(static_cast<unsigned char>(escaped[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(escaped[i + 2])));
  }
  const auto decoded = tavoro::percentDecode(escaped);
  require(decoded && *decoded == input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = tavoro::fuzz::textOf(data, size);
  const std::string segment = tavoro::pathSegmentEscape(text);
  check(segment, text, "-_.~");
  // A segment of dots alone would be taken for "." or "..": then no dot stays plain.
  if (text.find_first_not_of('.') == std::string_view::npos) require(segment.find('.') == std::string::npos);
  check(tavoro::queryEscape(text), text, "-_.~");
  return 0;
}
