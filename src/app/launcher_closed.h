#pragma once
// A running official launcher keeps its profiles in memory and writes them back when it closes, over a profile
// the installer has just added: the player is asked to close it first.

#include <functional>

#include "base/log.h"
#include "base/result.h"
#include "ui/ui.h"

namespace tavoro {

/// The question shown while the launcher runs.
inline constexpr const char* kCloseLauncherText =
    "마인크래프트 런처가 켜져 있습니다.\n런처를 닫은 뒤 확인을 눌러 주세요.\n켜 둔 채로 설치하면 런처가 바꾼 설정을 "
    "되돌릴 수 있습니다.";

/// Returns once `running` says the launcher is closed: while it runs, the player is asked to close it, and 확인
/// looks again; 취소 gives the cancel error. In batch mode a running launcher is logged as a warning and the
/// install goes on.
Result<void> ensureLauncherClosed(const std::function<bool()>& running, bool batch, UI& ui, logger& lg);

}  // namespace tavoro
