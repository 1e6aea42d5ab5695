#pragma once
// The tests that keep paths built from manifest text inside the folder they were meant for.

#include <optional>
#include <string>

namespace tavoro {

/// True when the absolute, cleaned form of `path` lies strictly below that of `root` (element by element, as plain
/// text, letter case folded on Windows); false for the root itself, for anything above or beside it, for another
/// drive or share, and when either path can't be made absolute.
bool isInside(const std::string& root, const std::string& path);

/// isInside, and also on the real folders: the folder that holds `path`, with every link in its existing part
/// resolved, is the real form of `root` or lies below it. A write (a new file renamed into place) or a deletion
/// (which removes a link itself) at `path` then never reaches outside through a link, while a root that is
/// itself a link (a mods folder on another drive) is measured from where it leads. False when a folder on the
/// way can't be resolved (a link leading nowhere, no permission).
bool staysInside(const std::string& root, const std::string& path);

/// The real form of an existing path: absolute, every link resolved; none when the system can't resolve it. The
/// platform part of staysInside.
std::optional<std::string> resolvedPath(const std::string& existing);

}  // namespace tavoro
