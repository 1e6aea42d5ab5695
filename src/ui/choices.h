#pragma once
// The target chooser's rows and the choice itself.

#include <string>
#include <vector>

#include "launchers/launcher.h"
#include "remote/manifest.h"
#include "ui/ui.h"

namespace tavoro {

/// One chooser row per target, in the same order.
std::vector<ChoiceItem> choiceItems(const std::vector<Target>& targets, const Manifest& m);

/// The row every chooser preselects and batch mode takes: the index of the first target that can be installed;
/// 0 when there is none.
int firstEnabled(const std::vector<Target>& targets);

/// The caption of the chooser and of the folder question.
inline constexpr const char* kChooserTitle = "타보로 설치";
/// The chooser's question.
inline constexpr const char* kChooserPrompt = "사용하는 런처를 선택해 주세요";
/// What the chooser says instead when no launcher was found and only the manual entry is left.
inline constexpr const char* kNoLauncherPrompt = "이 PC에서 마인크래프트 런처를 찾지 못했습니다.\n게임 폴더를 직접 알려 주세요.";

/// Where the official launcher keeps its game folder, the example the folder question gives.
inline constexpr const char* kExampleGameFolder = "C:\\Users\\<사용자ID>\\AppData\\Roaming\\.minecraft";

/// The failure of the manual entry when neither the folder window nor the system's folder picker could be shown.
inline constexpr const char* kFolderUnshownText = "게임 폴더를 고르는 창을 띄우지 못했습니다.";

/// The folder question of the manual entry, ending in the example.
std::string manualFolderPrompt();

/// The chooser's question for `targets`: kNoLauncherPrompt when they hold only the manual entry, else kChooserPrompt.
const char* chooserPrompt(const std::vector<Target>& targets);

/// Lets the player pick a target through `ui`, firstEnabled preselected: a disabled pick shows its guide and
/// asks again; the manual entry asks for the folder and stores it in chosenFolder. cancelledError() when the
/// player cancelled; kFolderUnshownText when no window could ask for the folder.
Result<Target> chooseTargetUI(UI& ui, const std::vector<Target>& targets, const Manifest& m);

}  // namespace tavoro
