#include "ui/console.h"

#include <utility>

namespace tavoro {

std::string OpenLine::pass(std::string_view text) {
  if (text.empty()) return {};
  std::string out;
  if (open_ && text.front() != '\r' && text.front() != '\n') out += '\n';
  out += text;
  open_ = text.front() == '\r' && text.back() != '\n';
  return out;
}

void writeStdout(std::string_view text) {
  static OpenLine line;  // the main flow is the only writer
  writeStdoutAsIs(line.pass(text));
}

std::string readStdinLine() {
  // Bytes after the line break stay here for the next question, so answers piped in at once all arrive.
  static std::string pending;
  for (;;) {
    if (const auto nl = pending.find('\n'); nl != std::string::npos) {
      std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    if (!readStdinMore(pending)) return std::exchange(pending, std::string());
  }
}

}  // namespace tavoro
