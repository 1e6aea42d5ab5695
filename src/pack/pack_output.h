#pragma once
// The tool's standard streams: UTF-8 text, which on a Windows console goes through WriteConsoleW so that Korean
// shows whatever the console's code page.

#include <string_view>

namespace tavoro {

/// Writes text to standard output; errors are ignored.
void packOut(std::string_view text);

/// Writes text to standard error; errors are ignored.
void packErr(std::string_view text);

}  // namespace tavoro
