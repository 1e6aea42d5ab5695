// The window shown while the install information is on its way: "설치 정보를 받는 중입니다…", a moving
// (marquee) bar and 취소, on a thread of its own so that it answers while the installer waits for the server.

#include <utility>

#include "ui/native_ui_windows.h"
#include "ui/ui_contract.h"

namespace tavoro {
namespace {

constexpr const wchar_t* kClass = L"TavoroWaitWindow";
constexpr UINT kCloseQuietly = WM_APP + 1;  // the information came: close without counting as a cancel
constexpr int kWidth = 380, kMargin = 20;

struct State {
  UINT dpi = USER_DEFAULT_SCREEN_DPI;
  WindowFonts fonts;
  std::function<void()> onCancel;
  HWND heading = nullptr, bar = nullptr, cancel = nullptr;
  int px(int v) const { return scaled(v, dpi); }
};

// Places the controls at `dpi` and returns the client size.
SIZE layout(State& s, UINT dpi) {
  s.dpi = dpi;
  // The old DPI's fonts are freed when this returns, once no control uses them.
  const WindowFonts old = std::exchange(s.fonts, windowFonts(dpi, 1.15));
  const int width = s.px(kWidth), margin = s.px(kMargin), buttonLeft = width - margin - s.px(88);
  placeControl(s.heading, {margin, s.px(18), width - margin, s.px(44)}, s.fonts.heading.get());
  placeControl(s.bar, {margin, s.px(54), width - margin, s.px(70)}, nullptr);
  placeControl(s.cancel, {buttonLeft, s.px(84), width - margin, s.px(112)}, s.fonts.text.get());
  return {width, s.px(124)};
}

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
    case WM_DPICHANGED:
      followDpiChange(hwnd, wp, lp, [s](UINT dpi) { return layout(*s, dpi); });
      return 0;
    default:
      return commonWindowMessage(hwnd, msg, wp, lp);
  }
}

HWND createWindow(State& s) {
  HWND hwnd = createTopWindow(kClass, windowProc, "타보로 설치", &s);
  if (!hwnd) return nullptr;
  s.heading = addControl(hwnd, L"STATIC", "설치 정보를 받는 중입니다…", SS_NOPREFIX, 0);
  s.bar = addControl(hwnd, PROGRESS_CLASSW, "", PBS_MARQUEE, 0);
  SendMessageW(s.bar, PBM_SETMARQUEE, TRUE, 30);
  s.cancel = addControl(hwnd, L"BUTTON", "취소", WS_TABSTOP | BS_DEFPUSHBUTTON, IDCANCEL);
  placeCentred(hwnd, layout(s, windowDpi(hwnd)));
  SetFocus(s.cancel);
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
