#pragma once
// The process's standard streams. On Windows text goes to a console through WriteConsoleW and to pipes and
// files as UTF-8 bytes, so Korean arrives intact either way.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavoro {

/// Switches the console's input and output code pages to UTF-8 where the system has them, remembering the
/// pages it had so that restoreConsole can put them back; results are ignored.
void setConsoleUTF8();

/// For the console modes: when standard output goes neither to a file nor to a pipe, attaches to the console of
/// the parent process (a windowed program has none of its own), points the standard streams that are not
/// redirected at it and switches it to UTF-8. Nothing happens where there is no such console, and nothing
/// outside Windows.
void useParentConsole();

/// Puts the console's code pages and output mode back as they were before this program changed them; runs on
/// every way out (return from main, exit, a crash, Ctrl+C, the console closing) and may run more than once.
void restoreConsole();

/// True when the process has a console window (GetConsoleWindow on Windows, a terminal on standard output elsewhere).
bool hasConsole();

/// True when standard error reaches something: a console, a file or a pipe.
bool stderrShown();

/// The number of columns of the console that standard output shows in; 0 when it is not a console.
std::size_t consoleColumns();

/// False when standard output is a console that would print colour sequences as text instead of colouring.
bool consoleShowsColours();

/// Writes text to standard output at once; errors are ignored. A progress line left open (see OpenLine) is
/// ended first, so a log line never lands on the progress bar.
void writeStdout(std::string_view text);

/// Writes text to standard error at once; errors are ignored.
void writeStderr(std::string_view text);

/// Reads standard input up to and including the next line break, returning what was read without the line break;
/// at the end of input or on a read error, whatever was read before it ("" when nothing).
std::string readStdinLine();

/// Platform part of writeStdout: writes the text as it is.
void writeStdoutAsIs(std::string_view text);

/// Platform part of readStdinLine: appends the next bytes of standard input; false at the end or on an error.
bool readStdinMore(std::string& pending);

/// The line discipline of standard output. The progress bar redraws its line in place: a text that begins with a
/// carriage return and does not end with a line feed leaves that line open. Any other text written while the
/// line is open starts on a new line, unless it begins with a carriage return (redrawing the line) or a line
/// feed (ending it).
class OpenLine {
 public:
  /// The text to write for `text`: the text itself, after a line feed when it would land on the open line.
  std::string pass(std::string_view text);

 private:
  bool open_ = false;
};

}  // namespace tavoro
