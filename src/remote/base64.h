#pragma once
// The standard base64 alphabet with "=" padding: the form of trusted keys in the build settings and of PEM key
// files.

#include <optional>
#include <string>
#include <string_view>

namespace tavoro {

/// The base64 text of `bytes`, padded, without line breaks.
std::string base64Encode(std::string_view bytes);

/// The bytes of padded base64 text without blanks or line breaks; nullopt for any other character, a length
/// that is not a multiple of four, or padding anywhere but at the end.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace tavoro
