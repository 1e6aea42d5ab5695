// The window shown while the install information is on its way: "설치 정보를 받는 중입니다…", a moving
// (marquee) bar and 취소, on a thread of its own so that it answers while the installer waits for the server.

#include "ui/native_ui_windows.h"
#include "ui/ui_contract.h"

namespace tavoro {
namespace {

constexpr const wchar_t* kClass = L"TavoroWaitWindow";
constexpr UINT kCloseQuietly = WM_APP + 1;  // the information came: close without counting as a cancel
constexpr int kWidth = 380, kMargin = 20;

struct State {
  UINT dpi = screenDpi();
  GdiObject font = messageFont(dpi), heading = messageFont(dpi, true, 1.15);
  std::function<void()> onCancel;
  int px(int v) const { return scaled(v, dpi); }
};

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  State* s = windowState<State>(hwnd, msg, lp);
  if (!s) return commonWindowMessage(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wp) == IDCANCEL) SendMessageW(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE:
      s->onCancel();
      DestroyWindow(hwnd);
      return 0;
    case kCloseQuietly:
      DestroyWindow(hwnd);
      return 0;
    default:
      return commonWindowMessage(hwnd, msg, wp, lp);
  }
}

HWND createWindow(State& s) {
  const int width = s.px(kWidth), margin = s.px(kMargin);
  HWND hwnd = createTopWindow(kClass, windowProc, "타보로 설치", width, s.px(124), &s);
  if (!hwnd) return nullptr;
  addControl(hwnd, L"STATIC", "설치 정보를 받는 중입니다…", SS_NOPREFIX, {margin, s.px(18), width - margin, s.px(44)},
             s.heading.get());
  const int buttonLeft = width - margin - s.px(88);
  HWND bar = addControl(hwnd, PROGRESS_CLASSW, "", PBS_MARQUEE, {margin, s.px(54), width - margin, s.px(70)}, nullptr);
  SendMessageW(bar, PBM_SETMARQUEE, TRUE, 30);
  HWND cancel = addControl(hwnd, L"BUTTON", "취소", WS_TABSTOP | BS_DEFPUSHBUTTON,
                           {buttonLeft, s.px(84), width - margin, s.px(112)}, s.font.get(), IDCANCEL);
  SetFocus(cancel);
  return hwnd;
}

class nativeWaitWindow : public WaitWindow {
 public:
  explicit nativeWaitWindow(std::function<void()> onCancel) { state_.onCancel = std::move(onCancel); }
  ~nativeWaitWindow() override {
    PostMessageW(thread_.window(), kCloseQuietly, 0, 0);
    thread_.join();
  }
  bool open() {
    return thread_.start([this] { return createWindow(state_); });
  }

 private:
  State state_;
  WindowThread thread_;
};

}  // namespace

std::unique_ptr<WaitWindow> openWaitWindow(std::function<void()> onCancel) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  auto window = std::make_unique<nativeWaitWindow>(std::move(onCancel));
  if (!window->open()) return nullptr;
  return window;
}

}  // namespace tavoro
