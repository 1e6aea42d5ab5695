// Where a Dawn profile's game folder, mods folder and options file are, and the set-up that prepares them.
#include "launchers/launcher_dawn.h"

#include "base/paths.h"
#include "base/strutil.h"
#include "base/textfmt.h"

namespace tavoro {
namespace {

// The group id names a folder under auto-sync/groups, so it must be exactly one plain folder name there.
bool validGroup(const std::string& group) { return isOneFolderName(group) && group.find(':') == std::string::npos; }

std::string groupDir(const std::string& root, const std::string& group) {
  return joinPath({root, "auto-sync", "groups", group});
}

}  // namespace

std::string dawnOptionsFile(const std::string& gameDir) { return joinPath({gameDir, "feather", "mc_options_v2.txt"}); }

dawnLayout dawnSyncedLayout(const std::string& root, const std::string& profileDir, const std::string& group) {
  dawnLayout l;
  l.GameDir = groupDir(root, group);
  l.ModsDir = joinPath({profileDir, "private-game-content", "mods"});
  l.OptionsFile = dawnOptionsFile(l.GameDir);
  l.Synced = true;
  if (isDir(joinPath({profileDir, ".minecraft"}))) l.MirrorModsDir = joinPath({profileDir, ".minecraft", "mods"});
  return l;
}

dawnLayout dawnStandaloneLayout(const std::string& profileDir) {
  dawnLayout l;
  l.GameDir = joinPath({profileDir, ".minecraft"});
  l.ModsDir = joinPath({l.GameDir, "mods"});
  // Dawn keeps the game's settings in its own file once it has written one; until then the game's options.txt.
  if (const std::string options = dawnOptionsFile(l.GameDir); exists(options)) l.OptionsFile = options;
  if (isDir(joinPath({profileDir, "private-game-content"})))
    l.MirrorModsDir = joinPath({profileDir, "private-game-content", "mods"});
  return l;
}

dawnLayout dawnLayoutOf(const std::string& root, const std::string& profileDir, const dawnMembership& membership) {
  const bool valid = validGroup(membership.GroupID);
  if (equalsIgnoreCaseSimple(membership.Kind, "member") && valid)
    return dawnSyncedLayout(root, profileDir, membership.GroupID);
  if (equalsIgnoreCaseSimple(membership.Kind, "none")) return dawnStandaloneLayout(profileDir);
  // An unknown kind, or a member of a group we can't name: follow what Dawn has left on disk, the profile's own
  // game folder winning over a group folder.
  if (!membership.Kind.empty() || !membership.GroupID.empty()) {
    const std::string group = valid ? membership.GroupID : "default";
    if (!isDir(joinPath({profileDir, ".minecraft"})) && isDir(groupDir(root, group)))
      return dawnSyncedLayout(root, profileDir, group);
  }
  return dawnStandaloneLayout(profileDir);
}

Result<std::string> setupDawn(const dawnLayout& layout) {
  // Dawn creates the game folder when the profile first starts; one made here would be a folder Dawn never reads.
  if (!isDir(layout.GameDir))
    return Error(format("Dawn 의 게임 폴더를 찾지 못했습니다.\nDawn 런처에서 이 프로필로 게임을 한 번 실행한 뒤 다시 시도해 "
                        "주세요.\n(%s)",
                        layout.GameDir));
  if (auto made = createDirs(layout.ModsDir); !made) return made.error();
  if (!layout.MirrorModsDir.empty())
    if (auto made = createDirs(layout.MirrorModsDir); !made) return made.error();
  return layout.GameDir;
}

}  // namespace tavoro
