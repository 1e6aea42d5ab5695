#pragma once
// Temporary files with unique names in the user's temporary folder.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tavoro {

/// Creates a new, empty file in tempDir() named by `pattern` with its last "*" replaced by a random string (the
/// string appended when there is no "*") and returns its full path; the name never belongs to an existing file.
/// Fails with the system's text when the file can't be created.
Result<std::string> createTempFile(std::string_view pattern);

/// How an exclusive creation went.
enum class CreateStatus { created, exists, failed };

/// Creates `path` as a new empty file readable only by the user, unless a file of that name exists; on failure
/// `error` holds the system's text. The platform part of createTempFile.
CreateStatus createNewFile(const std::string& path, std::string& error);

/// Deletes the files it holds when it goes out of scope (removeQuietly), so temporary files go on every way out.
struct RemoveOnExit {
  std::vector<std::string> paths;
  ~RemoveOnExit();
};

}  // namespace tavoro
