#include "launchers/launcher_manual.h"

#include "base/paths.h"
#include "base/platform.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "launchers/folders.h"
#include "remote/url_escape.h"

namespace tavoro {

std::string chosenFolder;

namespace {

// Entries of which at least one is in every game folder that a launcher has used, in the order tested.
const char* const kGameFolderMarkers[] = {
    "mods",  "options.txt", "saves",   "config",    "resourcepacks", "shaderpacks",
    "servers.dat", "screenshots", "logs", "crash-reports", ".fabric", "versions",
    "assets", "libraries", "launcher_profiles.json", "bin",
};

bool envNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool envNameChar(char c) { return envNameStart(c) || (c >= '0' && c <= '9'); }

// Replaces each %NAME% (a name of letters, digits and "_" not starting with a digit) by the variable's value
// when that is set and not empty; left to right, once, without scanning inserted values again.
std::string expandEnv(const std::string& s) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t end = i + 1;
    if (s[i] == '%' && end < s.size() && envNameStart(s[end])) {
      while (end < s.size() && envNameChar(s[end])) ++end;
      if (end < s.size() && s[end] == '%') {
        const std::string name = s.substr(i + 1, end - i - 1);
        const auto value = getEnv(name);
        out += value && !value->empty() ? *value : s.substr(i, end - i + 1);
        i = end + 1;
        continue;
      }
    }
    out += s[i++];
  }
  return out;
}

std::string stripQuotes(const std::string& s) {
  const auto first = s.find_first_not_of("\"'");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of("\"'") - first + 1);
}

std::string replaceAll(std::string s, std::string_view from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

}  // namespace

std::vector<Target> manualLauncher::Detect(const Manifest&) {
  Target t;
  t.LauncherID = "manual";
  t.Kind = TargetKind::Manual;
  t.LauncherName = "직접 지정";
  t.Label = "내 게임 폴더를 직접 알려주기";
  t.Note = "목록에 내 런처가 없을 때";
  t.Setup = [](const Manifest&) { return setupManual(chosenFolder); };
  t.GameDir = [](const Manifest&) { return manualGameDir(chosenFolder); };
  return {t};
}

std::string normalizeUserPath(const std::string& input) {
  std::string s = trim(stripQuotes(trim(input)));
  if (startsWith(s, "file://")) {
    if (auto decoded = percentDecode(std::string_view(s).substr(7))) s = *decoded;
    else s = s.substr(7);
  }
  if (s.find("<사용자ID>") != std::string::npos) {
    const std::string home = homeDir();
    const std::string user = home.empty() ? "" : baseName(home);
    if (!user.empty() && user != "." && user != std::string(1, pathSeparator())) s = replaceAll(s, "<사용자ID>", user);
  }
  return expandEnv(s);
}

std::string manualGameDir(const std::string& folder) {
  const std::string plain = normalizeUserPath(folder);
  return plain.empty() ? "" : mustAbs(plain);
}

Result<std::string> setupManual(const std::string& folder) {
  const std::string dir = manualGameDir(folder);
  if (dir.empty()) return Error("폴더를 선택하지 않았습니다.");
  if (!isDir(dir)) return Error(format("그 폴더를 찾지 못했습니다:\n%s", dir));
  bool marked = false;
  for (const char* marker : kGameFolderMarkers)
    if (exists(joinPath({dir, marker}))) {
      marked = true;
      break;
    }
  if (!marked)
    return Error(format("게임 폴더가 아닌 것 같습니다:\n%s\n\n런처에서 '게임 폴더 열기' 로 열리는 폴더를 선택해 "
                        "주세요.\n(versions · assets · mods 같은 것이 들어 있는 곳입니다)\n\n게임을 한 번도 실행한 "
                        "적이 없다면, 먼저 한 번 실행한 뒤 다시 시도해 주세요.",
                        dir));
  if (auto made = createDirs(joinPath({dir, "mods"})); !made) return made.error();
  return dir;
}

}  // namespace tavoro
