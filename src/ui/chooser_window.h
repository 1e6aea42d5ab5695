#pragma once
// The target chooser window: the rows go to the script in a JSON data file, the picked row's index comes back
// as one line on standard output ("-1" when the player closed the window without a choice).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/pshost.h"
#include "ui/ui.h"

namespace tavoro {

/// The data file's content: {"title","prompt","def","items"} in one line, every row with all its keys.
std::string chooserData(const std::string& title, const std::string& prompt, int def,
                        const std::vector<ChoiceItem>& items);

/// What a chooser run gave: the choice (not ok for a cancel), or why the window could not be had.
struct ChooseOutcome {
  Choice choice;
  std::optional<PSError> failed;
};

/// Shows the chooser and returns the player's row; an answer outside the rows is a cancel, one that is not a
/// number an error. With `previewPath` set nothing is shown: the script saves its pictures there (and `previewEnv`
/// steers them) and a success returns a cancel.
ChooseOutcome psChoose(const std::string& title, const std::string& prompt, const std::vector<ChoiceItem>& items,
                       int def, const std::string& previewPath = "", const EnvEntries& previewEnv = {});

/// The rows a chooser of yes/no questions offers, as indices into `items`: every installable row, in list order.
std::vector<int> installableRows(const std::vector<ChoiceItem>& items);

/// One row of the chooser drawn with the system's own controls.
struct ListRow {
  std::string title;  ///< a grouped row's profile led by its launcher's name ("마인크래프트 공식 런처 — 새로 만들기")
  std::string sub;    ///< the second line; for a blocked row it carries the reason
  std::string badge;  ///< "추천" for a recommended row, else the tag of a row that can't be installed, else ""
  bool disabled = false;
  bool recommended = false;

  /// What a screen reader says for the row: title, second line and badge, separated by ", ".
  std::string spoken() const;
};

/// One ListRow per item, in list order (so a row's place is its item's index).
std::vector<ListRow> listRows(const std::vector<ChoiceItem>& items);

/// The chooser as yes/no questions: each row of installableRows through `confirm` (title, the row's
/// text and "이것을 선택할까요?"); the first yes is the choice, all no a cancel.
Choice confirmEachRow(const std::string& title, const std::vector<ChoiceItem>& items,
                      const std::function<bool(const std::string& title, const std::string& message)>& confirm);

}  // namespace tavoro
