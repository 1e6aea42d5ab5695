/*
 * Composes the Korean texts shown for targets that can't be installed. disabledGuide is the entry
 * point: it returns a target's own guide if there is one, hands a profile that lacks only Fabric
 * to noFabricGuide, and otherwise builds a sentence from the blocked version and loader.
 * noFabricGuide takes its steps from fabricHowTo, as launcherNotice does. All of it is pure text
 * building without shared state.
 */
#include "launchers/guides.h"

#include "base/strutil.h"
#include "base/textfmt.h"

namespace tavoro {
namespace {

// launcherNotice spells out the same row name in its own text, so a renamed row has to be changed
// in both places.
const char* const kPickOfficialCreateNew = "목록의 '마인크래프트 공식 런처 — 새로 만들기'를 선택해 주세요.";

// Without a list the official launcher's create-new row counts as offered.
bool offersOfficialCreateNew(const std::vector<Target>* targets) {
  if (!targets) return true;
  for (const auto& t : *targets)
    if (t.LauncherID == "vanilla" && t.CreatesNew) return true;
  return false;
}

}  // namespace

std::string blockedNote(const Target& t) {
  std::vector<std::string> parts;
  if (!t.BlockedVersion.empty()) parts.push_back("마크 " + t.BlockedVersion);
  if (!t.BlockedLoader.empty()) parts.push_back(t.BlockedLoader);
  return parts.empty() ? "조건 불일치" : join(parts, " · ");
}

std::string fabricHowTo(const std::string& id, const std::string& name, const std::string& mc) {
  if (id == "dawn")
    return "Dawn 에서 Fabric 프로필을 만드는 방법\n  1) Dawn 런처에서 새 프로필을 만듭니다\n  2) 마인크래프트 " + mc +
           ", 로더는 Fabric 을 선택합니다\n  3) 그 프로필로 게임을 한 번 실행한 뒤 종료합니다";
  if (id == "modrinth")
    return "Modrinth 앱에서 Fabric 프로필을 만드는 방법\n  1) Modrinth 앱 좌측 하단의 + 를 클릭합니다\n  2) 게임 버전 " +
           mc + ", 로더는 Fabric 을 선택한 뒤 프로필을 만듭니다\n" +
           "  (타보로.mrpack 을 + → From file 로 가져오면 프로필까지 한 번에 만들어집니다)";
  if (id == "oneclient")
    return "OneClient 에서 Fabric 프로필을 사용하는 방법\n  1) OneClient 가 버전마다 만들어 두는 '" + mc +
           " Fabric' 프로필이 있는지 확인합니다\n  2) 없으면 OneClient 에서 마인크래프트 " + mc +
           " + Fabric 프로필을 새로 만듭니다";
  if (id == "curseforge")
    return "CurseForge 에서 Fabric 프로필을 만드는 방법\n  1) CurseForge 앱의 마인크래프트 화면에서 Create Custom Profile "
           "을 클릭합니다\n  2) Game Version " +
           mc + ", Modloader 는 Fabric 을 선택한 뒤 Create 를 클릭합니다";
  // Launchers without their own steps, such as "prism" or "multimc", get this general sentence,
  // the only one that uses `name`.
  return name + "에서 마인크래프트 " + mc + " + Fabric 프로필을 새로 만들어 주세요.";
}

std::string disabledGuide(const std::vector<Target>* targets, const Manifest& m, const Target& t) {
  if (!t.Guide.empty()) return t.Guide;
  // The text must stay identical to what loaderDisplay returns for a missing loader. A wrong
  // version as well skips this branch, so that both reasons are named below.
  if (t.BlockedLoader == "Fabric 없음" && t.BlockedVersion.empty()) return noFabricGuide(targets, m, t);
  std::string reason;
  // "1.20.1" with "Forge" gives "마인크래프트 1.20.1 · Forge 방식이라"; the version alone takes its particle
  // from withParticle.
  if (!t.BlockedVersion.empty() && !t.BlockedLoader.empty())
    reason = "마인크래프트 " + t.BlockedVersion + " · " + t.BlockedLoader + " 방식이라";
  else if (!t.BlockedVersion.empty()) reason = withParticle("마인크래프트 " + t.BlockedVersion, "이라");
  else if (!t.BlockedLoader.empty()) reason = t.BlockedLoader + " 방식이라";
  else reason = "조건이 맞지 않아";
  std::string text = "이 프로필은 " + reason + " 타보로 모드를 설치할 수 없습니다.\n\n" + t.LauncherName +
                     "에서 마인크래프트 " + m.Minecraft + " + Fabric 프로필을 새로 만든 뒤 다시 실행";
  // The sentence so far stops at "다시 실행", so either ending has to complete its verb.
  return text + (offersOfficialCreateNew(targets) ? std::string("하거나, ") + kPickOfficialCreateNew : "해 주세요.");
}

std::string noFabricGuide(const std::vector<Target>* targets, const Manifest& m, const Target& t) {
  const std::string intro = "이 프로필에는 Fabric 이 없어 타보로 모드를 설치할 수 없습니다.\n\n";
  if (t.LauncherID == "vanilla")
    return intro + kPickOfficialCreateNew + "\nFabric 이 포함된 " + m.ProfileName + " 프로필을 자동으로 만들어 설치합니다.";
  std::string text = intro + fabricHowTo(t.LauncherID, t.LauncherName, m.Minecraft) +
                     "\n\n프로필을 만든 뒤 이 설치 프로그램을 다시 실행하면 목록에 그 프로필이 나타납니다.";
  if (offersOfficialCreateNew(targets)) text += std::string("\n\n또는 ") + kPickOfficialCreateNew;
  return text;
}

}  // namespace tavoro
