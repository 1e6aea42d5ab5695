/*
 * Finds the Dawn profiles under the launcher's data folder and sorts them into usable and blocked
 * targets. Detect locates that folder with dawnRoot, decodes the profile.json of its subfolders
 * and checks version and loader. For a profile that passes, dawnLayoutOf picks the game, mods and
 * options paths from its membership, and usableTarget copies them into the target. The same layout
 * is kept for setupDawn, so detection and set-up work on the same paths.
 */
#include "launchers/launcher_dawn.h"

#include "base/lenient_json.h"
#include "base/paths.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "launchers/detect_io.h"
#include "launchers/folders.h"
#include "launchers/guide_target.h"

namespace tavoro {
namespace {

constexpr const char* kID = "dawn";
constexpr const char* kName = "Dawn (구 Feather)";

Target usableTarget(const std::string& label, const std::string& profileDir, const dawnLayout& layout) {
  Target t;
  t.LauncherID = kID;
  t.LauncherName = kName;
  t.Label = label;
  t.Root = profileDir;
  t.ModsDir = layout.ModsDir;
  t.OptionsFile = layout.OptionsFile;
  // Left empty when the other layout doesn't exist, so no mods folder is requested there.
  if (!layout.MirrorModsDir.empty()) t.MirrorModsDirs = {layout.MirrorModsDir};
  // The whole layout is captured by value, because the one in Detect ends with its loop pass.
  t.Setup = [layout](const Manifest&) { return setupDawn(layout); };
  t.GameDir = [dir = layout.GameDir](const Manifest&) { return dir; };
  return t;
}

}  // namespace

// Reads profile.name, profile.minecraftVersion, profile.loader.kind and, under
// profile.settings.autoSyncMembership, kind and groupId.
Result<dawnProfile> decodeDawnProfile(std::string_view bytes) {
  dawnProfile p;
  auto decoded = json::decodeBytes(bytes, [&](json::ObjectReader& r) {
    r.object("profile", p, [](json::ObjectReader& profile, dawnProfile& out) {
      profile.text("name", out.Name);
      profile.text("minecraftVersion", out.MinecraftVersion);
      profile.object("loader", out.LoaderKind, [](json::ObjectReader& loader, std::string& kind) {
        loader.text("kind", kind);
      });
      profile.object("settings", out.Membership, [](json::ObjectReader& settings, dawnMembership& membership) {
        settings.object("autoSyncMembership", membership, [](json::ObjectReader& m, dawnMembership& field) {
          m.text("kind", field.Kind);
          m.text("groupId", field.GroupID);
        });
      });
    });
  });
  if (!decoded) return decoded.error();
  return p;
}

// A root counts only if it has a `profiles` folder, so a bare ".dawn" doesn't hide an older "dawn"
// that still holds profiles.
std::string dawnRoot() {
  const std::string roaming = appDataRoaming();
  if (roaming.empty()) return "";
  // ".dawn" is where the launcher keeps its data since the rename; "dawn" is an older install's folder.
  for (const char* name : {".dawn", "dawn"})
    if (const std::string root = joinPath({roaming, name}); isDir(joinPath({root, "profiles"}))) return root;
  return "";
}

std::vector<Target> dawnLauncher::Detect(const Manifest& m) {
  const std::string root = dawnRoot();
  if (root.empty()) return {};
  std::vector<Target> out, blocked;
  const std::string profiles = joinPath({root, "profiles"});
  for (const auto& name : subfolderNames(profiles)) {
    const std::string profileDir = joinPath({profiles, name});
    const auto bytes = readWholeFile(joinPath({profileDir, "profile.json"}));
    if (!bytes) continue;
    const auto decoded = decodeDawnProfile(*bytes);
    if (!decoded) continue;
    const dawnProfile& p = decoded.value();
    const std::string label = p.Name.empty() ? name : p.Name;
    // Empty stands for Fabric from here on. loaderDisplay never returns an empty text, so any
    // other loader, or none, blocks the profile below.
    const std::string loader = equalsIgnoreCaseSimple(p.LoaderKind, "fabric") ? "" : loaderDisplay(p.LoaderKind);
    // An empty version blocks as well, unlike in the CurseForge detector. Such a Fabric profile
    // has neither a blocked version nor a blocked loader, so its note reads "조건 불일치 · 설치 불가".
    if (p.MinecraftVersion != m.Minecraft || !loader.empty()) {
      addDetectNote(blockedProfileNote("Dawn", label, versionAndLoader(p.MinecraftVersion, p.LoaderKind, loader)));
      blocked.push_back(blockedTarget(kID, kName, label, profileDir, m, p.MinecraftVersion, loader));
      continue;
    }
    const dawnLayout layout = dawnLayoutOf(root, profileDir, p.Membership);
    addDetectNote(format("Dawn 의 [%s] 게임 폴더 %s · 모드 폴더 %s", label, layout.GameDir, layout.ModsDir));
    if (!layout.MirrorModsDir.empty())
      addDetectNote(format("Dawn 의 [%s] 다른 모드 폴더 %s 도 같이 맞춥니다", label, layout.MirrorModsDir));
    out.push_back(usableTarget(label, profileDir, layout));
  }
  // Blocked profiles are held in their own list until after this test, so an empty `out` means
  // that no profile is usable. Appending them earlier would suppress the guide target.
  if (out.empty()) out.push_back(guideTarget(kID, kName, root));
  out.insert(out.end(), std::make_move_iterator(blocked.begin()), std::make_move_iterator(blocked.end()));
  return out;
}

}  // namespace tavoro
