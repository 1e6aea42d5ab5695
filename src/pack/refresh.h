#pragma once
// `tavoro-pack refresh`: the manifest's file entries brought in line with a folder of files to publish.

#include <string>
#include <vector>

#include "base/log.h"
#include "base/result.h"

namespace tavoro {

/// What refresh is asked to do.
struct refreshRequest {
  std::string manifest;                  ///< the manifest file, read and replaced
  std::string dir;                       ///< the folder whose files are published
  std::string urlBase;                   ///< the address DIR is served under
  std::vector<std::string> mirrorBases;  ///< further addresses DIR is served under, in order
};

/// Makes every file under `dir` an entry (its relative path with "/", url and mirrors from the bases with each
/// segment percent-escaped, sha512, size), keeping the other members of an existing entry of that path, drops
/// entries under the URL base whose file is gone, raises `serial` by one (1 when absent), writes the manifest
/// with sorted keys and two-blank indentation and parses it back; one line per change goes to `out`. Fails with
/// the first problem's text (the manifest is then unchanged, unless only the read-back failed).
Result<void> refreshManifest(const refreshRequest& request, const LineSink& out);

}  // namespace tavoro
