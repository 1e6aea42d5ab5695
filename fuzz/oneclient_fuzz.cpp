// Feeds arbitrary cluster records to OneClient's folder rules: the folder name and launch arguments a cluster row
// brings, and the contents of a cluster's .shared_group file. For every folder name the reader accepts, the
// cluster folder, the game folder and the mods folder stay inside OneClient's data folder as the system sees the
// path.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "base/paths.h"
#include "fuzz_support.h"
#include "install/containment.h"
#include "launchers/launcher_oneclient.h"

namespace {

using tavoro::fuzz::require;
using tavoro::fuzz::systemView;

constexpr std::size_t kMaxText = 64;

void requireInside(const std::string& root, const std::string& path) {
  require(tavoro::isInside(root, systemView(path)));
}

void checkCluster(const std::string& dataDir, const std::string& globalArgs, const tavoro::oneclientCluster& c) {
  requireInside(dataDir, tavoro::oneclientClusterDir(dataDir, c));
  const std::string game = tavoro::oneclientGameDir(dataDir, c);
  requireInside(dataDir, game);
  requireInside(dataDir, tavoro::oneclientModsDir(dataDir, game, globalArgs, c));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dataDir = tavoro::fuzz::freshDir("oneclient");
  static const std::string ownCluster = tavoro::joinPath({dataDir, "clusters", "c"});
  static const bool made = static_cast<bool>(tavoro::createDirs(ownCluster));
  require(made);

  FuzzedDataProvider in(data, size);
  tavoro::oneclientCluster c;
  c.Kind = in.ConsumeIntegralInRange<std::int64_t>(0, 2);
  c.LaunchArgs = in.ConsumeRandomLengthString(kMaxText);
  const std::string globalArgs = in.ConsumeRandomLengthString(kMaxText);
  const std::string group = in.ConsumeRandomLengthString(kMaxText);
  const bool dedicated = in.ConsumeBool();

  // The marker files are written only into the fuzzer's own cluster; a folder name from the row is only looked up.
  const std::string sharedGroup = tavoro::joinPath({ownCluster, ".shared_group"});
  const std::string marker = tavoro::joinPath({ownCluster, ".dedicated_directory"});
  require(static_cast<bool>(tavoro::writeFile(sharedGroup, group)));
  if (dedicated) require(static_cast<bool>(tavoro::writeFile(marker, "")));
  else tavoro::removeQuietly(marker);
  c.Folder = "c";
  checkCluster(dataDir, globalArgs, c);

  // A row whose folder the reader refuses never becomes a cluster.
  c.Folder = in.ConsumeRemainingBytesAsString();
  if (tavoro::oneclientFolderName(c.Folder)) checkCluster(dataDir, globalArgs, c);
  return 0;
}
