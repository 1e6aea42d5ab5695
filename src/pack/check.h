#pragma once
// `tavoro-pack check`: a manifest tried the way the installer would take it, every file downloaded and checked.

#include <optional>
#include <string>

#include "base/build_settings.h"
#include "base/log.h"

namespace tavoro {

/// What check is asked to do.
struct checkRequest {
  std::string manifest;             ///< a file, or an http(s) address
  std::optional<std::string> keys;  ///< trusted keys as the build setting writes them: the signature must match
  std::string modrinthApi = modrinthAPI;
};

/// Parses the manifest with the installer's parser (with the rules of a build with keys when `keys` is given or
/// a signature lies beside it), resolves its Modrinth projects and downloads every file from every address
/// with the installer's downloader, checking digest and size; one line per problem naming the path, then a
/// summary line, go to `out`. True when there was no problem.
bool checkManifest(const checkRequest& request, const LineSink& out);

}  // namespace tavoro
