#pragma once
// Replacing a file that other programs read, so that a reader only ever sees the old or the new whole file.

#include <string>
#include <string_view>

#include "base/result.h"

namespace tavoro {

/// Creates the folder of `dest` with its missing parents, writes `bytes` to a new file at runTempPath(dest,
/// suffix) (created exclusively, never through a link) and renames that over `dest`, the new file keeping the
/// mode (on Windows the read-only attribute) of the one it replaces; fails with the first step's
/// error, having removed the temporary file. Temporary files that killed runs left for `dest` are removed the first
/// time a run writes it.
Result<void> writeFileAtomic(const std::string& dest, std::string_view bytes, std::string_view suffix = ".part");

}  // namespace tavoro
