#pragma once
// The operator's private key file: created new, readable and writable by its owner only.

#include <string>
#include <string_view>

#include "base/result.h"

namespace tavoro {

/// Creates `path` (which must not exist: an existing file, or a link, is never replaced) with `bytes`, its
/// access limited to the current user: mode 0600, or on Windows a protected ACL granting the user alone; fails
/// with the system's text, having removed a half-written file.
Result<void> createOwnerOnlyFile(const std::string& path, std::string_view bytes);

}  // namespace tavoro
