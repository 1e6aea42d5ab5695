#pragma once
// Brings one game folder's files in line with the manifest: downloads by each entry's update policy, keeps the
// optional-mod record, and deletes the paths on the removal list.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/result.h"
#include "remote/fetch_batch.h"
#include "remote/manifest.h"

namespace tavoro {

/// Manifest path to the reason the entry is left alone; every spelling of one destination finds the same reason.
using SkipMap = std::map<std::string, std::string, destKeyLess>;

/// What one ApplyWith did.
struct applyResult {
  int Installed = 0;  ///< downloaded where nothing existed
  int Updated = 0;    ///< downloaded over something that existed
  int Skipped = 0;    ///< left alone: policy, up to date, or an optional version already delivered (the skip map's
                      ///< entries are counted nowhere: the step that handles them reports them)
  int Disabled = 0;   ///< paths deleted by the removal list
  std::optional<std::set<std::string>> Written;  ///< manifest paths downloaded in this run; none when none were
};

/// The counts of an ApplyWith, and the error that stopped it (the counts are those reached before it).
struct applyOutcome {
  applyResult result;
  std::optional<Error> error;
  /// The watch's beginPlacing said no: the files had arrived, nothing was placed and no removal ran.
  bool stopped = false;
};

/// Where a manifest entry lands and the folder it must stay inside.
struct fileTarget {
  std::string dest;
  std::string root;
};

/// One path a removal entry stands for, and the folder it must stay inside.
struct removalPath {
  std::string path;
  std::string root;
};

/// A path beginning with "mods/" (backslashes read as "/", letter case exact) goes into `modsDir` (the game
/// folder's "mods" when empty), anything else under `gameDir`.
fileTarget fileDest(const File& f, const std::string& gameDir, const std::string& modsDir);

/// The removal entry under the game folder, and, when `modsDir` is set and it is a different path, the entry
/// as a file destination in `modsDir`.
std::vector<removalPath> removePaths(const std::string& rel, const std::string& gameDir, const std::string& modsDir);

/// Applies the manifest's Fabric entries to `gameDir` and `modsDir` (empty for the game folder's "mods"), then
/// runs the removal list. Every file to fetch is downloaded first, several at once, beside its destination; only
/// when all arrived intact are they put into place, all or nothing (placeAllOrNothing), with one line per entry
/// through `log`. A destination outside its folder ("허용되지 않은 경로: PATH"), one that can't be written
/// ("PATH: 쓰기 권한이 없습니다" and the other refusalError texts), a download failing for good ("파일을 받지
/// 못했습니다: PATH\ncause\nwhat to do", "PATH: damaged-file text") or a file that can't be placed changes
/// nothing, runs no removal and leaves no temporary file.
applyOutcome ApplyWith(const Manifest& m, const std::string& gameDir, const std::string& modsDir, const SkipMap& skip,
                       const LineSink& log, const transferWatch& watch = {});

}  // namespace tavoro
