#pragma once
// The process's standard streams. On Windows text goes to a console through WriteConsoleW and to pipes and
// files as UTF-8 bytes, so Korean arrives intact either way.

#include <string>
#include <string_view>

namespace tavoro {

/// Switches the console's input and output code pages to UTF-8 where the system has them; results are ignored.
void setConsoleUTF8();

/// True when the process has a console window (GetConsoleWindow on Windows, a terminal on standard output elsewhere).
bool hasConsole();

/// Writes text to standard output at once; errors are ignored.
void writeStdout(std::string_view text);

/// Writes text to standard error at once; errors are ignored.
void writeStderr(std::string_view text);

/// Reads standard input up to and including the next line break, returning what was read without the line break;
/// at the end of input or on a read error, whatever was read before it ("" when nothing).
std::string readStdinLine();

/// Platform part of readStdinLine: appends the next bytes of standard input; false at the end or on an error.
bool readStdinMore(std::string& pending);

}  // namespace tavoro
