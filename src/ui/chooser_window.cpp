#include "ui/chooser_window.h"

#include <charconv>

#include "base/json_write.h"
#include "base/paths.h"
#include "base/temp_file.h"
#include "base/textfmt.h"
#include "ui/window_script.h"

namespace tavoro {
namespace {

// Every key is written, also when empty or false, so the script never meets a missing member.
nlohmann::ordered_json rowJSON(const ChoiceItem& it) {
  return {{"title", it.Title},
          {"sub", it.Sub},
          {"disabled", it.Disabled},
          {"tag", it.Tag},
          {"guide", it.Guide},
          {"recommended", it.Recommended},
          {"notice", it.Notice},
          {"separator", it.Separator},
          {"sepText", it.SepText},
          {"badge", it.Badge},
          {"group", it.Group},
          {"grouped", it.Grouped}};
}

}  // namespace

std::string chooserData(const std::string& title, const std::string& prompt, int def,
                        const std::vector<ChoiceItem>& items) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const auto& it : items) rows.push_back(rowJSON(it));
  return json::compactText({{"title", title}, {"prompt", prompt}, {"def", def}, {"items", rows}});
}

ChooseOutcome psChoose(const std::string& title, const std::string& prompt, const std::vector<ChoiceItem>& items,
                       int def, const std::string& previewPath, const EnvEntries& previewEnv) {
  auto data = createTempFile("tavoro-choose-*.json");
  if (!data) return {{}, PSError{data.error(), ""}};
  const RemoveOnExit cleanup{{data.value()}};
  if (auto written = writeFile(data.value(), chooserData(title, prompt, def, items)); !written)
    return {{}, PSError{written.error(), ""}};

  const bool preview = !previewPath.empty();
  PSRun run = runWindowScript("tavoro-*.ps1", chooserScript(), {{"TAVORO_DATA", data.value()}},
                              previewEntries(previewPath, previewEnv), preview ? ScriptRun::plain : ScriptRun::window);
  if (run.failed) return {{}, std::move(run.failed)};
  if (preview) return {};

  const std::string answer = psLastLine(run.out);
  int index = 0;
  const auto [end, ec] = std::from_chars(answer.data(), answer.data() + answer.size(), index);
  if (answer.empty() || ec != std::errc() || end != answer.data() + answer.size())
    return {{}, PSError{Error(format("첫 화면의 답을 알아볼 수 없습니다: %q", answer)), ""}};
  if (index < 0 || index >= static_cast<int>(items.size())) return {};  // the window's -1: closed without a choice
  return {{index, true}, std::nullopt};
}

std::vector<int> installableRows(const std::vector<ChoiceItem>& items) {
  std::vector<int> rows;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!items[i].Disabled) rows.push_back(static_cast<int>(i));
  return rows;
}

std::string ListRow::spoken() const {
  std::string text = title;
  for (const std::string* part : {&sub, &badge})
    if (!part->empty()) text += ", " + *part;
  return text;
}

// A grouped row's title is only its profile; the launcher's name comes from the heading above its group.
std::vector<ListRow> listRows(const std::vector<ChoiceItem>& items) {
  std::vector<ListRow> rows;
  std::string group;
  for (const ChoiceItem& it : items) {
    if (!it.Group.empty()) group = it.Group;
    ListRow row;
    row.title = it.Grouped && !group.empty() ? group + " — " + it.Title : it.Title;
    row.sub = it.Sub;
    row.disabled = it.Disabled;
    row.recommended = it.Recommended;
    if (it.Recommended) row.badge = "추천";
    else if (it.Disabled) row.badge = it.Tag.empty() ? "설치 불가" : it.Tag;
    rows.push_back(std::move(row));
  }
  return rows;
}

Choice confirmEachRow(const std::string& title, const std::vector<ChoiceItem>& items,
                      const std::function<bool(const std::string& title, const std::string& message)>& confirm) {
  for (const int i : installableRows(items))
    if (confirm(title, items[static_cast<std::size_t>(i)].Plain() + "\n\n이것을 선택할까요?")) return {i, true};
  return {0, false};
}

}  // namespace tavoro
