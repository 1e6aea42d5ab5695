#include "app/summary.h"

#include <algorithm>

#include "base/paths.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "ui/previews.h"

namespace tavoro {

namespace {

std::string launcherBody(const Manifest& m, const applyResult& c, const std::string& launcherName,
                         const std::string& entry, int verified) {
  const std::string bracketed = "[" + entry + "]";
  if (c.Installed != 0 && c.Updated == 0 && c.Skipped == 0)
    return format("%s 준비가 끝났습니다.\n\n%s에 %s 준비되었습니다.\n런처를 열고 %s 선택하여 플레이하시면 "
                  "됩니다.\n\n사용하던 다른 모드는 변경하지 않았습니다.",
                  m.Name, launcherName, withParticle(bracketed, "이"), withParticle(bracketed, "을"));
  if (c.Installed == 0 && c.Updated == 0)
    return format("이미 최신 상태입니다.\n\n파일 %d개를 확인했으며 모두 서버와 일치합니다.\n%s에서 %s 선택하여 바로 "
                  "접속하시면 됩니다.",
                  verified, launcherName, withParticle(bracketed, "을"));
  return format("업데이트가 끝났습니다.\n\n새로 설치 %d개 / 갱신 %d개 / 이미 최신 %d개\n%s에서 %s 선택하여 접속해 "
                "주세요.",
                c.Installed, c.Updated, c.Skipped, launcherName, withParticle(bracketed, "을"));
}

// The folder the player named belongs to no launcher entry, so these texts name the folder.
std::string folderBody(const Manifest& m, const applyResult& c, const std::string& folder, int verified) {
  if (c.Installed != 0 && c.Updated == 0 && c.Skipped == 0)
    return format("%s 준비가 끝났습니다.\n\n설치한 폴더: %s\n이 폴더를 쓰는 런처에서 실행하시면 됩니다.\n\n사용하던 "
                  "다른 모드는 변경하지 않았습니다.",
                  m.Name, folder);
  if (c.Installed == 0 && c.Updated == 0)
    return format("이미 최신 상태입니다.\n\n파일 %d개를 확인했으며 모두 서버와 일치합니다.\n설치한 폴더: %s", verified,
                  folder);
  return format("업데이트가 끝났습니다.\n\n새로 설치 %d개 / 갱신 %d개 / 이미 최신 %d개\n설치한 폴더: %s", c.Installed,
                c.Updated, c.Skipped, folder);
}

}  // namespace

std::string installSummary(const Manifest& m, const applyResult& counts, const summaryPlace& place, int verified,
                           const std::string& serverName) {
  std::string text = place.folder.empty() ? launcherBody(m, counts, place.launcherName, place.entry, verified)
                                          : folderBody(m, counts, place.folder, verified);
  if (!serverName.empty())
    text += "\n\n서버 목록에 " + withParticle("[" + serverName + "]", "을") +
            " 추가했습니다. 멀티플레이에서 바로 확인할 수 있습니다.";
  if (verified > 0) text += format("\n\n설치 확인: 파일 %d개가 올바르게 설치되어 있습니다.", verified);
  return text;
}

std::string serverListSetAsideLine(const std::string& setAside) {
  if (setAside.empty()) return "";
  return "\n\n서버 목록 파일이 손상되어 따로 옮겨 두고 새로 만들었습니다: " + baseName(setAside);
}

std::string entryName(const Target& t, const Manifest& m) {
  return t.Label.empty() || t.CreatesNew ? m.ProfileName : t.Label;
}

std::string installPlaceLine(const std::string& entry, const std::vector<Target>& targets, const Target& t) {
  std::vector<std::string> others;
  for (const auto& o : targets)
    if (o.Kind == TargetKind::Notice && o.LauncherName != t.LauncherName &&
        std::find(others.begin(), others.end(), o.LauncherName) == others.end())
      others.push_back(o.LauncherName);
  if (others.empty()) return "설치 위치: " + t.LauncherName + " — [" + entry + "]";
  return join(others, " · ") + "에는 설치하지 않았습니다.\n" + t.LauncherName + "의 [" + entry + "]에 설치되었습니다.";
}

std::string previewSummary(const Manifest& m) {
  const std::vector<Target> list = previewNoFabric(m);
  const Target& t = list.front();
  const std::string entry = entryName(t, m);
  const applyResult firstInstall{12, 0, 0, 0, {}};
  return installPlaceLine(entry, list, t) + "\n\n" +
         installSummary(m, firstInstall, {t.LauncherName, entry, ""}, 12, m.Name);
}

}  // namespace tavoro
