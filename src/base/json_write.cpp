#include "base/json_write.h"

namespace tavoro::json {
namespace {

// These characters can only occur inside strings in JSON text, so replacing them everywhere is exact.
std::string escapeForHTML(const std::string& plain) {
  std::string out;
  out.reserve(plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const char c = plain[i];
    const bool lineSeparator = c == '\xE2' && plain.compare(i + 1, 1, "\x80") == 0 &&
                               (plain.compare(i + 2, 1, "\xA8") == 0 || plain.compare(i + 2, 1, "\xA9") == 0);
    if (c == '<') out += "\\u003c";
    else if (c == '>') out += "\\u003e";
    else if (c == '&') out += "\\u0026";
    else if (lineSeparator) {
      out += plain[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else out += c;
  }
  return out;
}

}  // namespace

std::string indentedText(const nlohmann::json& value) {
  // nlohmann::json keeps object members in a std::map, whose order is the byte order of the names.
  return escapeForHTML(value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::string compactText(const nlohmann::ordered_json& value) {
  return escapeForHTML(value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace tavoro::json
