/*
 * Runs the detectors and turns what they find into one ordered list of targets. registerLaunchers
 * has to fill the shared registry before DetectAll, or the list comes out empty. DetectWith passes
 * a detector's targets through launcherNotice, which drops the guide target and may add a notice,
 * and then sorts them into groups. The other functions serve the detectors, building blocked
 * targets and the wording of log notes, which collect in detectNotes.
 */
#include "launchers/launcher.h"

#include <algorithm>

#include "base/strutil.h"
#include "base/textfmt.h"
#include "launchers/guides.h"
#include "launchers/launcher_curseforge.h"
#include "launchers/launcher_dawn.h"
#include "launchers/launcher_manual.h"
#include "launchers/launcher_modrinth.h"
#include "launchers/launcher_oneclient.h"
#include "launchers/launcher_prism.h"
#include "launchers/launcher_vanilla.h"

namespace tavoro {

std::vector<std::unique_ptr<Launcher>> registry;
std::vector<std::string> detectNotes;

void Register(std::unique_ptr<Launcher> launcher) { registry.push_back(std::move(launcher)); }

void registerLaunchers() {
  // A second call changes nothing; without this check the detectors would be registered twice and
  // their targets listed twice.
  if (!registry.empty()) return;
  // The fixed order decides the order of targets within each group of the chooser.
  Register(std::make_unique<curseForgeLauncher>());
  Register(std::make_unique<dawnLauncher>());
  Register(std::make_unique<manualLauncher>());
  Register(std::make_unique<modrinthLauncher>());
  Register(std::make_unique<oneclientLauncher>());
  // One class serves these three launchers, told apart by its constructor arguments.
  Register(std::make_unique<prismLauncher>("prism", "Prism Launcher", "PrismLauncher", "prismlauncher.cfg"));
  Register(std::make_unique<prismLauncher>("multimc", "MultiMC", "MultiMC", "multimc.cfg"));
  Register(std::make_unique<prismLauncher>("polymc", "PolyMC", "PolyMC", "polymc.cfg"));
  Register(std::make_unique<vanillaLauncher>());
}

void addDetectNote(std::string note) { detectNotes.push_back(std::move(note)); }


std::vector<Target> DetectWith(const std::vector<std::unique_ptr<Launcher>>& detectors, const Manifest& m) {
  std::vector<Target> usable, notices, blocked, manual;
  for (const auto& detector : detectors) {
    // Notices are worked out per detector, so a usable profile in one launcher doesn't suppress
    // the notice of another.
    NoticeResult r = launcherNotice(detector->Detect(m), m);
    if (r.notice) notices.push_back(std::move(*r.notice));
    for (auto& t : r.targets) {
      // Manual is tested first because disabled() is false for it, which would put the manual
      // entry among the usable targets.
      auto& group = t.Kind == TargetKind::Manual ? manual : t.disabled() ? blocked : usable;
      group.push_back(std::move(t));
    }
  }
  // The groups are appended to `usable`, which becomes the result; within a group, registry order
  // and then detector order are kept.
  for (auto* group : {&notices, &blocked, &manual})
    usable.insert(usable.end(), std::make_move_iterator(group->begin()),
                  std::make_move_iterator(group->end()));
  return usable;
}

std::vector<Target> DetectAll(const Manifest& m) { return DetectWith(registry, m); }

NoticeResult launcherNotice(std::vector<Target> targets, const Manifest& m) {
  std::optional<Target> guide;
  std::vector<Target> kept;
  for (const auto& t : targets) {
    // A manual entry means the detector has no profiles to judge, so its targets go back untouched
    // and without a notice.
    if (t.Kind == TargetKind::Manual) return {std::nullopt, std::move(targets)};
    if (t.Kind == TargetKind::Guide) guide = t;
    else kept.push_back(t);
  }
  const bool usable = std::any_of(kept.begin(), kept.end(), [](const Target& t) { return !t.disabled(); });
  // A guide is never offered, not even beside a usable profile.
  if (usable || (!guide && kept.empty())) return {std::nullopt, std::move(kept)};

  // The return above leaves either a guide or at least one blocked target, so front() is valid
  // here. `base` and `id` refer into `guide` or `kept`, which is why `kept` is moved only in the
  // final return.
  const Target& base = guide ? *guide : kept.front();
  const std::string& id = base.LauncherID;

  std::vector<std::string> existing;
  // At most five profiles are named and the rest counted: seven blocked ones give five entries and
  // "외 2개".
  for (std::size_t i = 0; i < kept.size() && i < 5; ++i) existing.push_back(kept[i].Label + " (" + blockedNote(kept[i]) + ")");
  if (kept.size() > 5) existing.push_back(format("외 %d개", kept.size() - 5));

  Target notice;
  notice.LauncherID = id;
  notice.LauncherName = base.LauncherName;
  notice.Root = base.Root;
  notice.Label = "마크 " + m.Minecraft + " + Fabric 프로필이 없습니다";
  notice.Kind = TargetKind::Notice;
  notice.Guide = base.LauncherName + "에 마인크래프트 " + m.Minecraft + " + Fabric 프로필이 없습니다.\n" +
                 "아래 방법으로 만든 뒤 설치 프로그램을 다시 실행해 주세요.\n\n" +
                 fabricHowTo(id, base.LauncherName, m.Minecraft);
  if (!existing.empty()) {
    notice.Note = "있는 프로필: " + join(existing, ", ");
    notice.Guide += "\n\n있는 프로필\n  " + join(existing, "\n  ");
  }
  notice.Guide += "\n\n또는 목록의 '마인크래프트 공식 런처 — 새로 만들기'를 선택해 주세요.";
  // The lambda holds its own copy of the text because `notice` is moved out in the next statement.
  // Running Setup on a notice fails with the guide as its message.
  notice.Setup = [guideText = notice.Guide](const Manifest&) -> Result<std::string> { return Error(guideText); };
  return {std::move(notice), std::move(kept)};
}

Target blockedTarget(const std::string& id, const std::string& name, const std::string& label,
                     const std::string& root, const Manifest& m, const std::string& version,
                     const std::string& loader) {
  Target t;
  t.LauncherID = id;
  t.LauncherName = name;
  t.Label = label;
  t.Root = root;
  t.Kind = TargetKind::Blocked;
  t.BlockedLoader = loader;
  // Only a version that differs counts as a reason. With 1.21.1 in the manifest, a 1.20.1 Forge
  // profile is noted as "마크 1.20.1 · Forge · 설치 불가", a 1.21.1 one as "Forge · 설치 불가".
  if (!version.empty() && version != m.Minecraft) t.BlockedVersion = version;
  t.Note = blockedNote(t) + " · 설치 불가";
  // `t` is copied before Setup is assigned, so the copy holds an empty Setup and no cycle arises.
  // The fields disabledGuide reads must be set above this line, or the message would miss them.
  // The null list makes it mention the create-new row.
  t.Setup = [t](const Manifest& mf) -> Result<std::string> { return Error(disabledGuide(nullptr, mf, t)); };
  return t;
}

std::string blockedProfileNote(const std::string& owner, const std::string& label, const std::string& reason) {
  const std::string subject = withParticle("[" + label + "]", "은");
  if (reason.empty()) return format("%s의 %s 설치 불가로 표시합니다 (그대로 보존)", owner, subject);
  return format("%s의 %s %s 설치 불가로 표시합니다 (그대로 보존)", owner, subject, withParticle(reason, "이라"));
}

std::string versionAndLoader(const std::string& version, const std::string& loader, const std::string& shownLoader) {
  std::vector<std::string> parts;
  if (!version.empty()) parts.push_back("마크 " + version);
  // The launcher's own spelling wins; an empty loader with "Fabric 없음" as `shownLoader` gives "마크
  // 1.20.1 / Fabric 없음".
  if (const std::string& named = loader.empty() ? shownLoader : loader; !named.empty()) parts.push_back(named);
  return join(parts, " / ");
}

std::string loaderDisplay(const std::string& raw) {
  const std::string trimmed = trim(raw);
  const std::string l = asciiLower(trimmed);
  // disabledGuide compares against this exact text to choose the guide for a missing loader.
  if (l.empty() || l == "vanilla" || l == "none" || l == "minecraft") return "Fabric 없음";
  static const std::pair<const char*, const char*> known[] = {
      {"neoforge", "NeoForge"}, {"forge", "Forge"},       {"quilt", "Quilt"},
      {"liteloader", "LiteLoader"}, {"optifine", "OptiFine"},
  };
  // The first match wins, so "neoforge" has to stand before "forge", which it contains. A name
  // that matches nothing, "fabric" included, comes back trimmed in its own spelling.
  for (const auto& [needle, display] : known)
    if (l.find(needle) != std::string::npos) return display;
  return trimmed;
}

}  // namespace tavoro
