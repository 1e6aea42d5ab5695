#include "console.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tavoro {
namespace {

void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

void setConsoleUTF8() {}  // terminals here already speak UTF-8

bool hasConsole() { return ::isatty(STDOUT_FILENO) == 1; }

void writeStdout(std::string_view text) { writeAll(STDOUT_FILENO, text); }

void writeStderr(std::string_view text) { writeAll(STDERR_FILENO, text); }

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
    char buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::exchange(pending, std::string());
    pending.append(buf, static_cast<std::size_t>(n));
  }
}

}  // namespace tavoro
