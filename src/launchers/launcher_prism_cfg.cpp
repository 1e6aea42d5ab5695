// The settings files of the Prism family (the launcher's own .cfg and each instance.cfg) are key=value lines.
// Newer launchers write them through Qt's INI format: a "[General]" section, values with backslash escapes,
// double quotes around values holding ';', ',' or '=' or outer blanks, and, in builds on Qt 5, characters
// outside ASCII as "\x" and UTF-16 hex digits. Older ones write plain lines with backslash escapes. One reader
// takes both.

#include "base/strutil.h"
#include "launchers/detect_io.h"
#include "launchers/launcher_prism.h"

namespace tavoro {
namespace {

void appendUTF8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hex escapes are UTF-16 units: a high surrogate waits for the low one that follows it.
class unitDecoder {
 public:
  void add(std::string& out, char32_t unit) {
    if (high_ && unit >= 0xDC00 && unit <= 0xDFFF) {
      appendUTF8(out, 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00));
      high_ = 0;
      return;
    }
    flush(out);
    if (unit >= 0xD800 && unit <= 0xDBFF) high_ = unit;
    else appendUTF8(out, unit >= 0xDC00 && unit <= 0xDFFF ? 0xFFFD : unit);
  }
  void flush(std::string& out) {
    if (high_) appendUTF8(out, 0xFFFD);
    high_ = 0;
  }

 private:
  char32_t high_ = 0;
};

std::string unescapeValue(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  std::string out;
  unitDecoder units;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] != '\\' || i + 1 == v.size()) {
      units.flush(out);
      out += v[i];
      continue;
    }
    const char c = v[++i];
    if (c == 'x' && i + 1 < v.size() && hexDigit(v[i + 1]) >= 0) {
      char32_t unit = 0;
      while (i + 1 < v.size() && hexDigit(v[i + 1]) >= 0) unit = ((unit << 4) | hexDigit(v[++i])) & 0xFFFF;
      units.add(out, unit);
      continue;
    }
    units.flush(out);
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
  }
  units.flush(out);
  return out;
}

}  // namespace

std::optional<std::string> cfgSetting(std::string_view text, std::string_view key) {
  std::optional<std::string> found;
  bool general = true;  // lines before any section, or in [General], hold the top-level keys
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      general = line == "[General]";
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos || !general) continue;
    if (asciiLower(trim(std::string_view(line).substr(0, eq))) != asciiLower(key)) continue;
    found = unescapeValue(trim(std::string_view(line).substr(eq + 1)));  // the last line of a key counts
  }
  return found;
}

std::optional<std::string> readCfgSetting(const std::string& path, std::string_view key) {
  const auto text = readWholeFile(path);
  if (!text) return std::nullopt;
  return cfgSetting(*text, key);
}

}  // namespace tavoro
