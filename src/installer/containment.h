#pragma once
// The test that keeps paths built from manifest text inside the folder they were meant for.

#include <string>

namespace tavoro {

/// True when the absolute, cleaned form of `path` lies strictly below that of `root` (element by element, ASCII
/// letter case ignored on Windows); false for the root itself, for anything above or beside it, for another
/// drive or share, and when either path can't be made absolute.
bool isInside(const std::string& root, const std::string& path);

}  // namespace tavoro
