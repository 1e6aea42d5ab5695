#pragma once
// What the window front end draws with the system's own controls: message boxes, and the windows it falls back
// on when a PowerShell window can't be shown. On Windows they are MessageBoxW and windows of our own
// (*_windows.cpp); the native build stands in with text written to standard error (and answers read from
// standard input) or, for the windows that only report, with nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/ui.h"

namespace tavoro {

inline constexpr unsigned kMbOkCancel = 0x1;
inline constexpr unsigned kMbYesNo = 0x4;
inline constexpr unsigned kMbIconError = 0x10;
inline constexpr unsigned kMbIconQuestion = 0x20;
inline constexpr unsigned kMbIconWarning = 0x30;
inline constexpr unsigned kMbIconInformation = 0x40;
inline constexpr unsigned kMbDefButton2 = 0x100;
inline constexpr unsigned kMbSetForeground = 0x10000;
inline constexpr unsigned kMbTopmost = 0x40000;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

/// Shows a message box without an owner window and returns the button pressed (kIdOk, kIdCancel, kIdYes, …).
/// A title or text holding a NUL character is passed as no text at all.
int messageBox(const std::string& title, const std::string& text, unsigned flags);

/// Asks the player who closed the progress window before placing began whether to stop ("설치를 멈출까요?…",
/// 예 / 아니요 with 아니요 the default, in front of every window); true for 예. A box that returns without an
/// answer counts as 아니요.
bool askStopInstall();

/// Brings a visible top-level window of process `pid` to the front (restored when minimised) and lets that
/// process bring its next windows forward too; nothing when it has none, or outside Windows.
void bringProcessToFront(unsigned long pid);

/// The chooser without PowerShell: every row of listRows in list order, blocked ones greyed with their reason,
/// row `def` selected (Windows: a list dialog; elsewhere yes/no boxes). Closing it is a cancel; nullopt when the
/// window can't be made (logged), which is no answer of the player's.
std::optional<Choice> systemChoose(const std::string& title, const std::string& prompt,
                                   const std::vector<ChoiceItem>& items, int def);

/// The system's folder picker with `title` as its caption (elsewhere a line of standard input); a cancel, or an
/// empty answer, is not ok.
FolderAnswer systemPickFolder(const std::string& title);

/// A progress window of the system's own controls, running on its own thread, that ends on a result page with
/// a 확인 button; null where the system has none.
std::unique_ptr<ProgressUI> systemProgress();

/// The small "설치 정보를 받는 중입니다…" window with a moving bar and a cancel button; it closes when destroyed.
class WaitWindow {
 public:
  virtual ~WaitWindow() = default;
};

/// Shows the wait window on its own thread; `onCancel` runs on that thread when the player cancels or closes
/// it. Null where the system has no such window or it can't be made.
std::unique_ptr<WaitWindow> openWaitWindow(std::function<void()> onCancel);

}  // namespace tavoro
