#pragma once
// Before an install writes, the temporary files that killed runs left in the folders it writes are removed, so
// half-written downloads never pile up beside the player's files. (A file replaced as a whole, such as a
// launcher's profile list, has its own leftovers removed by writeFileAtomic.)

#include <string>
#include <vector>

#include "base/log.h"
#include "launchers/launcher.h"
#include "remote/manifest.h"

namespace tavoro {

/// The folders an install of `m` into `t` with game folder `gameDir` writes: the game folder, its mods
/// folders (the target's own and the mirrored ones), the folder of every destination this install applies and
/// the optional record's folder; each once, and only those that stay inside their folder when links are
/// resolved.
std::vector<std::string> installFolders(const Manifest& m, const Target& t, const std::string& gameDir);

/// Puts back what killed runs set aside in each folder (restoreSetAside), logging "  복구     PATH (끝나지 못한
/// 설치가 옮겨 둔 파일)", then removes what they left (removeLeftoverTemps), logging
/// "  제거     PATH (끝나지 못한 설치가 남긴 임시 파일)" for each file removed.
void sweepLeftovers(const std::vector<std::string>& folders, const LineSink& log);

}  // namespace tavoro
