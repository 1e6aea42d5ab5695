#pragma once
// Message boxes of the window front end. On Windows they are MessageBoxW; the native build stands in with a
// box written to standard error (and, for a yes/no box, an answer read from standard input).

#include <string>

namespace tavoro {

inline constexpr unsigned kMbYesNo = 0x4;
inline constexpr unsigned kMbIconError = 0x10;
inline constexpr unsigned kMbIconQuestion = 0x20;
inline constexpr unsigned kMbIconInformation = 0x40;
inline constexpr unsigned kMbTopmost = 0x40000;
inline constexpr int kIdOk = 1;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

/// Shows a message box without an owner window and returns the button pressed (kIdOk, kIdYes, kIdNo, …).
/// A title or text holding a NUL character is passed as no text at all.
int messageBox(const std::string& title, const std::string& text, unsigned flags);

}  // namespace tavoro
