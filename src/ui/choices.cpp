#include "ui/choices.h"

#include "base/strutil.h"
#include "base/textfmt.h"
#include "launchers/guides.h"
#include "launchers/launcher_manual.h"

namespace tavoro {
namespace {

std::string labelOf(const Target& t) { return t.Label.empty() ? t.Root : t.Label; }

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// Each target's run length: consecutive targets of the same launcher name form a run; the manual entry never
// continues one.
std::vector<std::size_t> runLengths(const std::vector<Target>& targets) {
  std::vector<std::size_t> runs(targets.size(), 1);
  for (std::size_t i = 0; i < targets.size();) {
    std::size_t end = i + 1;
    while (end < targets.size() && targets[end].LauncherName == targets[i].LauncherName &&
           targets[end].Kind != TargetKind::Manual && targets[i].Kind != TargetKind::Manual)
      ++end;
    for (std::size_t k = i; k < end; ++k) runs[k] = end - i;
    i = end;
  }
  return runs;
}

std::string plainText(const Target& t, const std::string& label) {
  if (t.Kind == TargetKind::Notice)
    return "[안내] " + t.LauncherName + " — " + label + (t.Note.empty() ? "" : " · " + t.Note);
  std::string text = t.LauncherName + " — " + label;
  if (!t.Note.empty()) text += "  (" + t.Note + ")";
  return t.Recommended ? "[추천] " + text : text;
}

// The reason of a blocked row, without a version that its label already shows.
std::string blockedPart(const Target& t, const std::string& label) {
  if (t.BlockedVersion.empty() || !contains(label, t.BlockedVersion)) return blockedNote(t);
  return t.BlockedLoader.empty() ? "다른 마크 버전" : t.BlockedLoader;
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
  const bool manual = t.Kind == TargetKind::Manual;
  const bool grouped = !manual && run > 1;
  const bool showVersion = t.Kind == TargetKind::Usable && !t.CreatesNew && !t.NoteNamesVersion;

  std::vector<std::string> sub;
  if (!grouped) sub.push_back(label);
  if (showVersion && (grouped || !contains(label, m.Minecraft))) sub.push_back("마크 " + m.Minecraft);
  if (t.Kind == TargetKind::Blocked)
    sub.push_back(blockedPart(t, label));
  else if (!t.Note.empty())
    sub.push_back(t.Note);

  ChoiceItem row;
  row.Title = grouped ? label : t.LauncherName;
  if (grouped && sub.empty() && t.CreatesNew) {
    row.Title = "새로 만들기";
    sub.push_back(m.ProfileName + " 프로필 생성");
  }
  row.Sub = join(sub, " · ");
  row.Badge = badgeOf(t.LauncherName);
  row.Disabled = t.disabled();
  row.Recommended = t.Recommended;
  row.Notice = t.Kind == TargetKind::Notice;
  row.Grouped = grouped;
  row.plain = plainText(t, label);

  if (manual) {
    row.Separator = true;
    row.SepText = "목록에 사용하는 런처가 없다면";
  } else if (t.Kind == TargetKind::Blocked && i > 0 && targets[i - 1].Kind != TargetKind::Blocked) {
    row.Separator = true;
    row.SepText = "설치할 수 없는 프로필";
  }
  if (grouped && (i == 0 || targets[i - 1].LauncherName != t.LauncherName)) row.Group = t.LauncherName;
  if (t.disabled()) {
    row.Tag = t.Kind == TargetKind::Blocked ? "설치 불가" : "안내";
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
    if (!targets[i].disabled()) return static_cast<int>(i);
  return 0;
}

std::string manualFolderPrompt() {
  return std::string("게임 폴더를 알려 주세요.\n경로를 붙여넣거나, 오른쪽 찾아보기로 선택하면 됩니다.\nmods · options.txt · "
                     "saves 가 들어 있는 폴더입니다.\n\n예)  ") +
         kExampleGameFolder;
}

const char* chooserPrompt(const std::vector<Target>& targets) {
  for (const Target& t : targets)
    if (t.Kind != TargetKind::Manual) return kChooserPrompt;
  return kNoLauncherPrompt;
}

Result<Target> chooseTargetUI(UI& ui, const std::vector<Target>& targets, const Manifest& m) {
  const std::vector<ChoiceItem> rows = choiceItems(targets, m);
  int def = firstEnabled(targets);
  for (;;) {
    const Choice pick = ui.Choose(kChooserTitle, chooserPrompt(targets), rows, def);
    if (!pick.ok) return cancelledError();
    def = pick.index;
    const Target& picked = targets[static_cast<std::size_t>(pick.index)];
    if (picked.disabled()) {
      ui.Info("설치할 수 없는 프로필", rows[static_cast<std::size_t>(pick.index)].Guide);
      continue;
    }
    Target chosen = picked;
    if (chosen.Kind == TargetKind::Manual) {
      const FolderAnswer answer = ui.AskFolder(kChooserTitle, manualFolderPrompt());
      if (answer.unshown) return Error(kFolderUnshownText);
      if (!answer.ok) return cancelledError();
      chosenFolder = answer.folder;
      chosen.Label = chosen.Root = answer.folder;
    }
    return chosen;
  }
}

}  // namespace tavoro
