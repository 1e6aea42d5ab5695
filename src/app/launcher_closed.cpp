#include "app/launcher_closed.h"

#include "app/pipeline.h"

namespace tavoro {

Result<void> ensureLauncherClosed(const std::function<bool()>& running, bool batch, UI& ui, logger& lg) {
  if (!running()) return {};
  if (batch) {
    lg.log("  경고     마인크래프트 런처가 켜져 있습니다: 런처가 바꾼 설정을 되돌릴 수 있습니다");
    return {};
  }
  lg.log("마인크래프트 런처가 켜져 있어 닫아 달라고 묻습니다");
  do {
    if (!ui.Proceed("타보로 설치", kCloseLauncherText)) return cancelledError();
  } while (running());
  lg.log("마인크래프트 런처가 닫혔습니다");
  return {};
}

}  // namespace tavoro
