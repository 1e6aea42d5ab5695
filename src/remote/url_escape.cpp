#include "remote/url_escape.h"

namespace tavoro {
namespace {

bool isAlnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

template <class Keep>
std::string escape(std::string_view text, Keep keep) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    if (keep(c)) {
      out += c;
      continue;
    }
    const auto b = static_cast<unsigned char>(c);
    out += '%';
    out += hex[b >> 4];
    out += hex[b & 0xF];
  }
  return out;
}

}  // namespace

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string pathSegmentEscape(std::string_view text) {
  // HTTP clients remove "." and ".." segments before sending; a dot beside other characters is plain text.
  const bool dotsAlone = text.find_first_not_of('.') == std::string_view::npos;
  return escape(text, [dotsAlone](char c) {
    return isAlnum(c) || c == '-' || c == '_' || c == '~' || (c == '.' && !dotsAlone);
  });
}

std::string queryEscape(std::string_view text) {
  return escape(text, [](char c) { return isAlnum(c) || c == '-' || c == '_' || c == '.' || c == '~'; });
}

std::optional<std::string> percentDecode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    const int hi = i + 1 < s.size() ? hexValue(s[i + 1]) : -1;
    const int lo = i + 2 < s.size() ? hexValue(s[i + 2]) : -1;
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

}  // namespace tavoro
