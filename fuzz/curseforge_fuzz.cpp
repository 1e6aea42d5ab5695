// Feeds an arbitrary minecraftinstance.json to the CurseForge detector, in a home folder of the fuzzer's own.
// Every target it offers or blocks is the instance's folder, and an instance is usable only when the file
// names Fabric and the server's Minecraft version.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/paths.h"
#include "base/strutil.h"
#include "fuzz_support.h"
#include "install/containment.h"
#include "launchers/launcher.h"
#include "launchers/launcher_curseforge.h"

namespace {

using tavoro::fuzz::require;
using tavoro::fuzz::systemView;

struct CurseForgeHome {
  std::string instance;
  CurseForgeHome() {
    const std::string home = tavoro::fuzz::freshDir("home");
    setenv("HOME", home.c_str(), 1);
    setenv("APPDATA", "", 1);
    instance = tavoro::joinPath({home, "curseforge", "minecraft", "Instances", "inst"});
    require(static_cast<bool>(tavoro::createDirs(instance)));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const CurseForgeHome home;
  const std::string bytes(tavoro::fuzz::textOf(data, size));
  require(static_cast<bool>(tavoro::writeFile(tavoro::joinPath({home.instance, "minecraftinstance.json"}), bytes)));

  tavoro::Manifest m;
  m.Name = "타보로";
  m.ProfileName = "타보로 26.2";
  m.Minecraft = "1.21.4";
  m.Loader.Type = "fabric";
  tavoro::detectNotes.clear();
  const auto targets = tavoro::curseForgeLauncher().Detect(m);
  const auto decoded = tavoro::decodeCfInstance(bytes);
  for (const auto& t : targets) {
    if (t.Kind == tavoro::TargetKind::Guide) continue;  // the guide names the app's folder, not an instance
    require(systemView(t.Root) == home.instance);
    if (!t.ModsDir.empty()) require(tavoro::isInside(home.instance, systemView(t.ModsDir)));
    if (t.Kind != tavoro::TargetKind::Usable || !t.Setup) continue;
    require(decoded && (decoded.value().GameVersion.empty() || decoded.value().GameVersion == m.Minecraft) &&
            tavoro::asciiLower(decoded.value().BaseModLoader.Name).find("fabric") != std::string::npos);
  }
  return 0;
}
