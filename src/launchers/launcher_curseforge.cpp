/*
 * Finds CurseForge instances and sorts them into usable and blocked targets. Detect takes the
 * roots that exist, drops those that are the same folder, and decodes the instance file in their
 * subfolders. Instances that fail the version or loader test leave a log note and a blocked
 * target; the others get a Setup that leads to curseForgeLauncher::setup. If none is usable, the
 * presence of an app folder decides whether a guide target is added for launcherNotice. Detection
 * only reads; setup is the step that writes.
 */
#include "launchers/launcher_curseforge.h"

#include <algorithm>
#include <filesystem>

#include "base/lenient_json.h"
#include "base/paths.h"
#include "base/platform.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "launchers/detect_io.h"
#include "launchers/folders.h"
#include "launchers/guide_target.h"

namespace tavoro {
namespace {

constexpr const char* kID = "curseforge";
constexpr const char* kName = "CurseForge";

Target usableTarget(const std::string& label, const std::string& instanceDir, const cfInstance& inst) {
  Target t;
  t.LauncherID = kID;
  t.LauncherName = kName;
  t.Label = label;
  t.Root = instanceDir;
  t.Note = format("마크 %s / %s", inst.GameVersion, inst.BaseModLoader.Name);
  t.NoteNamesVersion = true;
  // The folder is captured by value, since the target outlives the loop in Detect that owns the
  // path. GameDir can answer with the same folder at once because setup returns it unchanged.
  t.Setup = [instanceDir](const Manifest&) { return curseForgeLauncher::setup(instanceDir); };
  t.GameDir = [instanceDir](const Manifest&) { return instanceDir; };
  return t;
}

// Two of the roots differ only in letter case, so where the file system ignores case they are one folder; each
// folder is read once, or every instance in it would be offered twice.
std::vector<std::string> distinctFolders(const std::vector<std::string>& dirs) {
  std::vector<std::string> out;
  for (const auto& dir : dirs) {
    // With an error code, equivalent() returns false on failure instead of throwing, so a folder
    // that can't be compared is kept. Of two matching paths the earlier one stays.
    const bool seen = std::any_of(out.begin(), out.end(), [&](const std::string& kept) {
      std::error_code ec;
      return std::filesystem::equivalent(fsPath(kept), fsPath(dir), ec);
    });
    if (!seen) out.push_back(dir);
  }
  return out;
}

}  // namespace

Result<cfInstance> decodeCfInstance(std::string_view bytes) {
  cfInstance inst;
  auto decoded = json::decodeBytes(bytes, [&](json::ObjectReader& r) {
    r.text("name", inst.Name);
    r.text("gameVersion", inst.GameVersion);
    // The app writes null here for a vanilla instance, which leaves the loader name empty.
    r.object("baseModLoader", inst.BaseModLoader, [](json::ObjectReader& loader, cfLoader& field) {
      loader.text("name", field.Name);
    });
  });
  if (!decoded) return decoded.error();
  return inst;
}

std::vector<std::string> curseForgeRoots() {
  const std::string home = homeDir();
  // Without a home folder there is nothing to join onto, and the empty list makes Detect find no
  // instances.
  if (home.empty()) return {};
  return {joinPath({home, "curseforge", "minecraft", "Instances"}),
          joinPath({home, "Documents", "Curseforge", "Minecraft", "Instances"}),
          joinPath({home, "Documents", "curseforge", "minecraft", "Instances"})};
}

std::vector<std::string> curseForgeAppDirs() {
  std::vector<std::string> dirs;
  // The parent of an Instances folder counts too, so the app is recognised even before that folder
  // exists.
  for (const auto& root : curseForgeRoots()) dirs.push_back(parentDir(root));
  if (const std::string roaming = appDataRoaming(); !roaming.empty()) dirs.push_back(joinPath({roaming, "CurseForge"}));
  if (const std::string local = getEnv("LOCALAPPDATA").value_or(""); !local.empty())
    dirs.push_back(joinPath({local, "Programs", "CurseForge Windows"}));
  return dirs;
}

std::vector<Target> curseForgeLauncher::Detect(const Manifest& m) {
  std::vector<Target> out;
  bool usable = false;
  // candidateDirs runs first, so only existing folders are compared with each other.
  for (const auto& root : distinctFolders(candidateDirs(curseForgeRoots()))) {
    for (const auto& name : subfolderNames(root)) {
      const std::string instanceDir = joinPath({root, name});
      const auto bytes = readWholeFile(joinPath({instanceDir, "minecraftinstance.json"}));
      if (!bytes) continue;  // a folder without an instance file is not an instance
      const auto inst = decodeCfInstance(*bytes);
      // An instance file that can't be decoded is passed over without a note or a blocked row.
      if (!inst) continue;
      const cfInstance& i = inst.value();
      const std::string label = i.Name.empty() ? name : i.Name;
      // The app leaves the version empty on some imported instances; those are given the benefit of the doubt.
      const bool wrongVersion = !i.GameVersion.empty() && i.GameVersion != m.Minecraft;
      // A substring test, because the name can carry more than the loader: "fabric-0.16.0" passes.
      // An empty name, as for a vanilla instance, fails.
      const bool fabric = asciiLower(i.BaseModLoader.Name).find("fabric") != std::string::npos;
      if (wrongVersion || !fabric) {
        const std::string& loader = i.BaseModLoader.Name;
        // The note shows the loader as the app spells it; loaderDisplay's text appears only where
        // that name is empty.
        addDetectNote(blockedProfileNote("CurseForge", label,
                                         versionAndLoader(i.GameVersion, loader, loaderDisplay(loader))));
        // The version is passed even when it is right, as blockedTarget drops a matching one. A
        // Fabric instance passes an empty loader so that only its version is given as the reason.
        out.push_back(blockedTarget(kID, kName, label, instanceDir, m, i.GameVersion,
                                    fabric ? "" : loaderDisplay(i.BaseModLoader.Name)));
        continue;
      }
      out.push_back(usableTarget(label, instanceDir, i));
      usable = true;
    }
  }
  // Blocked rows may already be in `out`, so the flag is tested, not the list's size.
  // launcherNotice accepts the guide in any position.
  if (!usable) {
    if (const auto apps = candidateDirs(curseForgeAppDirs()); !apps.empty())
      out.push_back(guideTarget(kID, kName, apps.front()));
  }
  return out;
}

Result<std::string> curseForgeLauncher::setup(const std::string& instanceDir) {
  // Succeeds again on an instance that is already set up, provided createDirs accepts an existing
  // folder.
  if (auto made = createDirs(joinPath({instanceDir, "mods"})); !made) return made.error();
  return instanceDir;
}

}  // namespace tavoro
