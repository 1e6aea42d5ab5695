#include "ui/choices.h"

#include "launchers/launcher_manual.h"
#include "base/strutil.h"
#include "base/textfmt.h"

namespace tavoro {
namespace {

const char* const kPickOfficialCreateNew = "목록의 '마인크래프트 공식 런처 — 새로 만들기'를 선택해 주세요.";

std::string labelOf(const Target& t) { return t.Label.empty() ? t.Root : t.Label; }

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// Without a list the official launcher's create-new row counts as offered.
bool offersOfficialCreateNew(const std::vector<Target>* targets) {
  if (!targets) return true;
  for (const auto& t : *targets)
    if (t.LauncherID == "vanilla" && startsWith(t.Label, "새로 만들기")) return true;
  return false;
}

// Each target's run length: consecutive targets of the same launcher name form a run; the manual entry never
// continues one.
std::vector<std::size_t> runLengths(const std::vector<Target>& targets) {
  std::vector<std::size_t> runs(targets.size(), 1);
  for (std::size_t i = 0; i < targets.size();) {
    std::size_t end = i + 1;
    while (end < targets.size() && targets[end].LauncherName == targets[i].LauncherName &&
           targets[end].LauncherID != "manual" && targets[i].LauncherID != "manual")
      ++end;
    for (std::size_t k = i; k < end; ++k) runs[k] = end - i;
    i = end;
  }
  return runs;
}

std::string plainText(const Target& t, const std::string& label) {
  if (t.Notice) return "[안내] " + t.LauncherName + " — " + label + (t.Note.empty() ? "" : " · " + t.Note);
  std::string text = t.LauncherName + " — " + label;
  if (!t.Note.empty()) text += "  (" + t.Note + ")";
  return t.Recommended ? "[추천] " + text : text;
}

// The reason of a blocked row, without a version that its label already shows.
std::string blockedPart(const Target& t, const std::string& label) {
  std::string note = blockedNote(t);
  if (!t.BlockedVersion.empty() && contains(label, t.BlockedVersion)) {
    if (startsWith(note, "마크 " + t.BlockedVersion)) note.erase(0, ("마크 " + t.BlockedVersion).size());
    if (startsWith(note, " · ")) note.erase(0, std::string(" · ").size());
    if (note.empty()) note = "다른 마크 버전";
  }
  return note;
}

// The name's first character in upper case (only ASCII letters have one among the launcher names).
std::string badgeOf(const std::string& name) {
  if (name.empty()) return {};
  std::size_t len = 1;
  while (len < name.size() && (static_cast<unsigned char>(name[len]) & 0xC0) == 0x80) ++len;
  std::string badge = name.substr(0, len);
  if (badge[0] >= 'a' && badge[0] <= 'z') badge[0] = static_cast<char>(badge[0] - 'a' + 'A');
  return badge;
}

ChoiceItem rowFor(const std::vector<Target>& targets, std::size_t i, std::size_t run, const Manifest& m) {
  const Target& t = targets[i];
  const std::string label = labelOf(t);
  const bool manual = t.LauncherID == "manual";
  const bool grouped = !manual && run > 1;
  const bool showVersion = !t.Disabled && !manual && !startsWith(label, "새로 만들기") && !contains(t.Note, "마크");

  std::vector<std::string> sub;
  if (!grouped) sub.push_back(label);
  if (showVersion && (grouped || !contains(label, m.Minecraft))) sub.push_back("마크 " + m.Minecraft);
  if (!t.Disabled || !t.Guide.empty()) {
    if (!t.Note.empty()) sub.push_back(t.Note);
  } else {
    sub.push_back(blockedPart(t, label));
  }

  ChoiceItem row;
  row.Title = grouped ? label : t.LauncherName;
  if (grouped && sub.empty() && startsWith(label, "새로 만들기 (") && endsWith(label, ")")) {
    row.Title = "새로 만들기";
    const std::size_t open = std::string("새로 만들기 (").size();
    sub.push_back(label.substr(open, label.size() - open - 1) + " 프로필 생성");
  }
  row.Sub = join(sub, " · ");
  row.Badge = badgeOf(t.LauncherName);
  row.Disabled = t.Disabled;
  row.Recommended = t.Recommended;
  row.Notice = t.Notice;
  row.Grouped = grouped;
  row.plain = plainText(t, label);

  if (manual) {
    row.Separator = true;
    row.SepText = "목록에 사용하는 런처가 없다면";
  } else if (t.Disabled && !t.Notice && i > 0 && (!targets[i - 1].Disabled || targets[i - 1].Notice)) {
    row.Separator = true;
    row.SepText = "설치할 수 없는 프로필";
  }
  if (grouped && (i == 0 || targets[i - 1].LauncherName != t.LauncherName)) row.Group = t.LauncherName;
  if (t.Disabled) {
    row.Tag = !t.Guide.empty() || t.Notice ? "안내" : "설치 불가";
    row.Guide = disabledGuide(&targets, m, t);
  }
  return row;
}

}  // namespace

std::vector<ChoiceItem> choiceItems(const std::vector<Target>& targets, const Manifest& m) {
  const std::vector<std::size_t> runs = runLengths(targets);
  std::vector<ChoiceItem> rows;
  for (std::size_t i = 0; i < targets.size(); ++i) rows.push_back(rowFor(targets, i, runs[i], m));
  return rows;
}

int firstEnabled(const std::vector<Target>& targets) {
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (!targets[i].Disabled) return static_cast<int>(i);
  return 0;
}

std::string disabledGuide(const std::vector<Target>* targets, const Manifest& m, const Target& t) {
  if (!t.Guide.empty()) return t.Guide;
  if (t.BlockedLoader == "Fabric 없음" && t.BlockedVersion.empty()) return noFabricGuide(targets, m, t);
  std::string reason;
  if (!t.BlockedVersion.empty() && !t.BlockedLoader.empty())
    reason = "마인크래프트 " + t.BlockedVersion + " · " + t.BlockedLoader + " 방식이라";
  else if (!t.BlockedVersion.empty()) reason = withParticle("마인크래프트 " + t.BlockedVersion, "이라");
  else if (!t.BlockedLoader.empty()) reason = t.BlockedLoader + " 방식이라";
  else reason = "조건이 맞지 않아";
  std::string text = "이 프로필은 " + reason + " 타보로 모드를 설치할 수 없습니다.\n\n" + t.LauncherName +
                     "에서 마인크래프트 " + m.Minecraft + " + Fabric 프로필을 새로 만든 뒤 다시 실행";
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

std::string manualFolderPrompt() {
  return std::string("게임 폴더를 알려 주세요.\n경로를 붙여넣거나, 오른쪽 찾아보기로 선택하면 됩니다.\nmods · options.txt · "
                     "saves 가 들어 있는 폴더입니다.\n\n예)  ") +
         kExampleGameFolder;
}

std::optional<Target> chooseTargetUI(UI& ui, const std::vector<Target>& targets, const Manifest& m) {
  const std::vector<ChoiceItem> rows = choiceItems(targets, m);
  int def = firstEnabled(targets);
  for (;;) {
    const Choice pick = ui.Choose(kChooserTitle, kChooserPrompt, rows, def);
    if (!pick.ok) return std::nullopt;
    def = pick.index;
    const Target& picked = targets[static_cast<std::size_t>(pick.index)];
    if (picked.Disabled) {
      ui.Info("설치할 수 없는 프로필", rows[static_cast<std::size_t>(pick.index)].Guide);
      continue;
    }
    Target chosen = picked;
    if (chosen.LauncherID == "manual") {
      const FolderAnswer answer = ui.AskFolder(kChooserTitle, manualFolderPrompt());
      if (!answer.ok) return std::nullopt;
      chosenFolder = answer.folder;
      chosen.Label = chosen.Root = answer.folder;
    }
    return chosen;
  }
}

}  // namespace tavoro
