#pragma once
// Comparison of UTF-8 text without regard to letter case, by Unicode simple case folding (one character maps
// to one character), as used where the game's own lists are matched against the manifest.

#include <string>
#include <string_view>

namespace tavoro {

/// The code point that `c` folds to, the same for every case form of a letter (the Unicode simple case
/// folding, so "K", "k" and the Kelvin sign all give "k"); a code point without case forms unchanged.
char32_t simpleFold(char32_t c);

/// True when the two texts are equal after folding each character with simpleFold; bytes that are not valid
/// UTF-8 must match exactly.
bool equalFold(std::string_view a, std::string_view b);

/// The text with every character folded as file names are compared: on Windows first upper-cased by the
/// system's own table (the one its file systems use), then folded with simpleFold, so two names Windows holds
/// for one file give one text on either build. Bytes that are not valid UTF-8 stay as they are.
std::string fileNameFold(std::string_view text);

}  // namespace tavoro
