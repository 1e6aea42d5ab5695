#pragma once
// Temporary files with unique names in the user's temporary folder.

#include <string>
#include <string_view>
#include <vector>

#include "result.h"

namespace tavoro {

/// Creates a new, empty file in tempDir() named by `pattern` with its last "*" replaced by a random string (the
/// string appended when there is no "*") and returns its full path; the name never belongs to an existing file.
/// Fails with the system's text when the file can't be created.
Result<std::string> createTempFile(std::string_view pattern);

/// Deletes each file, ignoring errors (a file already gone is fine).
void removeAll(const std::vector<std::string>& paths);

}  // namespace tavoro
