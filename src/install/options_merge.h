#pragma once
// Adding the server's key bindings to the player's options.txt without changing any setting the player has.

#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "base/result.h"
#include "remote/manifest.h"

namespace tavoro {

/// The key of an option line: the text before its first ":", trimmed; "" when there is no ":" or nothing
/// but white space before it.
std::string optionKey(std::string_view line);

/// The lines of `text` (split at line feeds, trailing carriage returns removed) that have a key, in order.
std::vector<std::string> optionLines(std::string_view text);

/// The player's text with the server's missing settings appended, and those lines.
struct OptionsMerge {
  std::string text;                ///< `existing`, then each added line with the file's own line end
  std::vector<std::string> added;  ///< the server's lines whose key `existing` lacks, each key once, in order
};

/// The server's option lines whose key `existing` lacks (the first line of a repeated key) appended to
/// `existing`: after a line end when it lacks a final one, each ending in CRLF when `existing` has one, else LF.
OptionsMerge appendMissingOptions(std::string_view existing, std::string_view server);

/// Appends to `dest` every line of the manifest's Fabric "options.txt" entry whose key `dest` lacks (creating
/// `dest` with the server's bytes when it is missing) and logs one line to `log`; returns the number of lines
/// written or appended, 0 without such an entry. Fails on a download, digest, read or write error, and then
/// leaves `dest` as it was.
Result<int> mergeOptionsFile(const Manifest& m, const std::string& dest, const LineSink& log);

}  // namespace tavoro
