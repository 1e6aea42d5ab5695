// Feeds arbitrary bytes to %q quoting, which names outside text (manifest paths, answers, file names) in logs and
// messages. The quoted text is printable ASCII or valid UTF-8 between quotes, and unquoting it gives back every
// byte of the input, invalid UTF-8 included.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/textfmt.h"
#include "fuzz_support.h"
#include "remote/url_escape.h"

namespace {

using tavoro::fuzz::require;

void appendUTF8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The reading of a double-quoted text with the escapes of the quoting (Go's rules); nullopt when it is not one.
std::optional<std::string> unquote(std::string_view q) {
  if (q.size() < 2 || q.front() != '"' || q.back() != '"') return std::nullopt;
  q = q.substr(1, q.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < q.size(); ++i) {
    if (q[i] == '"' || static_cast<unsigned char>(q[i]) < 0x20 || q[i] == 0x7F) return std::nullopt;
    if (q[i] != '\\') {
      out += q[i];
      continue;
    }
    if (++i == q.size()) return std::nullopt;
    const char e = q[i];
    const std::string_view simple = "abfnrtv\\\"", meaning = "\a\b\f\n\r\t\v\\\"";
    if (const std::size_t k = simple.find(e); k != std::string_view::npos) {
      out += meaning[k];
      continue;
    }
    const std::size_t digits = e == 'x' ? 2 : e == 'u' ? 4 : e == 'U' ? 8 : 0;
    if (digits == 0 || i + digits >= q.size()) return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t d = 1; d <= digits; ++d) {
      const int h = tavoro::hexValue(q[i + d]);
      if (h < 0) return std::nullopt;
      v = v << 4 | static_cast<std::uint32_t>(h);
    }
    i += digits;
    if (e == 'x') out += static_cast<char>(v);
    else appendUTF8(out, v);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = tavoro::fuzz::textOf(data, size);
  const std::string quoted = tavoro::quote(text);
  const auto back = unquote(quoted);
  require(back && *back == text);
  return 0;
}
