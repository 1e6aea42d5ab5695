#include "ui/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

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

// Terminals here already speak UTF-8 and colour sequences, and a program started from one already writes to it.
void setConsoleUTF8() {}
void useParentConsole() {}
void restoreConsole() {}
bool consoleShowsColours() { return true; }

bool hasConsole() { return ::isatty(STDOUT_FILENO) == 1; }

bool stderrShown() { return true; }

std::size_t consoleColumns() {
  winsize size{};
  if (::isatty(STDOUT_FILENO) != 1 || ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

void writeStdoutAsIs(std::string_view text) { writeAll(STDOUT_FILENO, text); }

void writeStderr(std::string_view text) { writeAll(STDERR_FILENO, text); }

bool readStdinMore(std::string& pending) {
  for (;;) {
    char buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    pending.append(buf, static_cast<std::size_t>(n));
    return true;
  }
}

}  // namespace tavoro
