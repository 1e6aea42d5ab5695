#pragma once
// Small file-system reads that the launcher detectors share.

#include <optional>
#include <string>
#include <vector>

namespace tavoro {

/// The names of the folders directly inside `dir`, in ascending byte order; empty when it can't be listed, and a
/// listing error part way ends the list there.
std::vector<std::string> subfolderNames(const std::string& dir);

/// The whole content of the file at `path`, or none when it is missing or can't be read.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace tavoro
