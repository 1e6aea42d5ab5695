// The progress display without PowerShell: a small window of the system's own controls on a thread of its own
// (so it stays responsive while the installer works), with the step's title, its detail and a progress bar. On
// Done or Fail it turns into a result page with the summary or the failure and a 확인 button, and the call
// returns once the player has closed it.

#include <algorithm>
#include <mutex>
#include <utility>

#include "base/utf16_windows.h"
#include "ui/native_ui_windows.h"
#include "ui/progress.h"
#include "ui/ui_contract.h"

namespace tavoro {
namespace {

constexpr const wchar_t* kClass = L"TavoroProgressWindow";
constexpr UINT kUpdate = WM_APP + 1;
// Both at least 4.5:1 on the window colour; high contrast draws the heading in the system's text colour.
constexpr COLORREF kDoneColour = RGB(0x1b, 0x5e, 0x20);
constexpr COLORREF kFailColour = RGB(0xb7, 0x1c, 0x1c);
constexpr int kWidth = 460, kMargin = 20, kBand = 56;

// What the installer's thread hands to the window's thread.
struct Shown {
  int percent = 0;
  std::string title{"설치를 준비하고 있습니다"}, sub;
  char mode = 'P';  // 'P' progress, 'D' done, 'F' failed
  std::string message;
};

struct Window {
  UINT dpi = USER_DEFAULT_SCREEN_DPI;  // window thread only, as everything from here to `m`
  WindowFonts fonts;
  char mode = 'P';
  std::string result;   // the result page's text
  bool asking = false;  // the close question is open
  HWND title = nullptr, detail = nullptr, bar = nullptr, percent = nullptr, message = nullptr, ok = nullptr;
  std::mutex m;
  Shown next;                  // guarded by m
  bool resultShown = false;    // guarded by m: the result page was on screen
  bool placing = false;        // guarded by m: files are being placed, a close no longer offers to stop
  bool stopRequested = false;  // guarded by m: the player closed the window and chose to stop

  int px(int v) const { return scaled(v, dpi); }
};

// The result page's text below the heading, as high as it needs but at most 60 % of the monitor's work area,
// scrolling inside when capped, and 확인 on the band below it; returns the client height.
int layoutResult(HWND hwnd, Window& w) {
  const RECT work = workAreaOf(hwnd);
  const int textWidth = w.px(kWidth - 2 * kMargin);
  const int full = wrappedHeight(w.result, w.fonts.text.get(), textWidth);
  const int height = std::min<int>(full, (work.bottom - work.top) * 6 / 10);
  const bool scrolls = height < full;
  // An edit control takes its scroll bar when it is made: a change of cap needs a new one.
  if (!w.message || scrolls != ((GetWindowLongPtrW(w.message, GWL_STYLE) & WS_VSCROLL) != 0)) {
    const bool hadFocus = w.message && GetFocus() == w.message;
    if (w.message) DestroyWindow(w.message);
    w.message =
        addControl(hwnd, L"EDIT", "", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | (scrolls ? WS_VSCROLL : 0), 0);
    SetWindowTextW(w.message, editText(w.result).c_str());
    if (hadFocus) SetFocus(w.ok);
  }
  const int top = w.px(56), bandTop = top + height + w.px(20), buttonTop = bandTop + w.px(14);
  placeControl(w.message, {w.px(kMargin), top, w.px(kMargin) + textWidth, top + height}, w.fonts.text.get());
  const int right = w.px(kWidth - kMargin);
  placeControl(w.ok, {right - w.px(96), buttonTop, right, buttonTop + w.px(28)}, w.fonts.text.get());
  return bandTop + w.px(kBand);
}

// Places the controls of the page shown at `dpi` and returns the client size.
SIZE layout(HWND hwnd, Window& w, UINT dpi) {
  w.dpi = dpi;
  // The old DPI's fonts are freed when this returns, once no control uses them.
  const WindowFonts old = std::exchange(w.fonts, windowFonts(dpi, 1.15));
  const int width = w.px(kWidth), margin = w.px(kMargin), barRight = width - margin - w.px(52);
  placeControl(w.title, {margin, w.px(18), width - margin, w.px(46)}, w.fonts.heading.get());
  placeControl(w.detail, {margin, w.px(50), width - margin, w.px(70)}, w.fonts.text.get());
  placeControl(w.bar, {margin, w.px(84), barRight, w.px(102)}, nullptr);
  placeControl(w.percent, {barRight + w.px(8), w.px(82), width - margin, w.px(104)}, w.fonts.text.get());
  return {width, w.mode == 'P' ? w.px(124) : layoutResult(hwnd, w)};
}

void showProgress(Window& w, const Shown& s) {
  SetWindowTextW(w.title, toWide(s.title).c_str());
  SetWindowTextW(w.detail, toWide(s.sub).c_str());
  SendMessageW(w.bar, PBM_SETPOS, static_cast<WPARAM>(s.percent), 0);
  SetWindowTextW(w.percent, toWide(std::to_string(s.percent) + "%").c_str());
}

// The result page: the heading in the outcome's colour, the whole text (scrolling when taller than most of
// the screen) and 확인.
void showResult(HWND hwnd, Window& w, const Shown& s) {
  w.mode = s.mode;
  w.result = s.message;
  for (HWND c : {w.detail, w.bar, w.percent}) ShowWindow(c, SW_HIDE);
  SetWindowTextW(w.title, s.mode == 'D' ? L"설치가 끝났습니다" : L"설치에 실패했습니다");
  w.ok = addControl(hwnd, L"BUTTON", "확인", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
  placeCentred(hwnd, layout(hwnd, w, w.dpi));
  SetForegroundWindow(hwnd);  // before the focus: bringing the window forward would take the focus off 확인
  SetFocus(w.ok);
  InvalidateRect(hwnd, nullptr, TRUE);
  std::lock_guard lock(w.m);
  w.resultShown = true;
}

// The player closed the window while the installation works. Before placing began the close question decides;
// 아니요, or a close once placing began, keeps the window: the screen is never empty while the installer works.
void closeDuringProgress(HWND hwnd, Window& w) {
  if (w.asking) return;
  {
    std::lock_guard lock(w.m);
    if (w.placing) return;
  }
  w.asking = true;
  const bool stop = askStopInstall();
  w.asking = false;
  if (!stop) return;
  {
    std::lock_guard lock(w.m);
    w.stopRequested = true;
  }
  DestroyWindow(hwnd);
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = windowState<Window>(hwnd, msg, lp);
  if (!w) return commonWindowMessage(hwnd, msg, wp, lp);
  switch (msg) {
    case kUpdate: {
      if (w->mode != 'P') return 0;  // the result page stays
      Shown s;
      {
        std::lock_guard lock(w->m);
        s = w->next;
      }
      if (s.mode == 'P')
        showProgress(*w, s);
      else
        showResult(hwnd, *w, s);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
        if (w->mode != 'P') DestroyWindow(hwnd);  // Enter and Escape only close the result page
      }
      return 0;
    case WM_CTLCOLORSTATIC: {
      const LRESULT brush = commonWindowMessage(hwnd, msg, wp, lp);
      if (reinterpret_cast<HWND>(lp) == w->title && w->mode != 'P')
        SetTextColor(reinterpret_cast<HDC>(wp), themed(w->mode == 'D' ? kDoneColour : kFailColour, COLOR_WINDOWTEXT));
      return brush;
    }
    case WM_ACTIVATE:  // the focus comes back to 확인 when the player returns to the result page
      if (LOWORD(wp) != WA_INACTIVE && w->ok) SetFocus(w->ok);
      return 0;
    case WM_CLOSE:
      if (w->mode == 'P') {
        closeDuringProgress(hwnd, *w);
        return 0;
      }
      return commonWindowMessage(hwnd, msg, wp, lp);
    case WM_DPICHANGED:
      followDpiChange(hwnd, wp, lp, [hwnd, w](UINT dpi) { return layout(hwnd, *w, dpi); });
      return 0;
    case WM_PAINT:  // the result page has its button on a band
      paintButtonBand(hwnd, w->mode == 'P' ? 0 : w->px(kBand));
      return 0;
    default:
      return commonWindowMessage(hwnd, msg, wp, lp);
  }
}

HWND createWindow(Window& w) {
  HWND hwnd = createTopWindow(kClass, windowProc, "타보로 설치", &w);
  if (!hwnd) return nullptr;
  w.title = addControl(hwnd, L"STATIC", "", SS_NOPREFIX | SS_ENDELLIPSIS, 0);
  w.detail = addControl(hwnd, L"STATIC", "", SS_NOPREFIX | SS_PATHELLIPSIS, 0);
  w.bar = addControl(hwnd, PROGRESS_CLASSW, "", PBS_SMOOTH, 0);
  SendMessageW(w.bar, PBM_SETRANGE32, 0, 100);
  w.percent = addControl(hwnd, L"STATIC", "", SS_RIGHT | SS_NOPREFIX | SS_CENTERIMAGE, 0);
  placeCentred(hwnd, layout(hwnd, w, windowDpi(hwnd)));
  showProgress(w, w.next);
  return hwnd;
}

class systemProgressWindow : public ProgressUI {
 public:
  bool open() {
    return thread_.start([this] { return createWindow(w_); });
  }
  ~systemProgressWindow() override {
    PostMessageW(thread_.window(), WM_CLOSE, 0, 0);  // no result came: nothing will close it otherwise
    thread_.join();
  }
  void Step(int percent, const std::string& title, const std::string& sub) override {
    {
      std::lock_guard lock(w_.m);
      if (w_.next.mode != 'P') return;
      w_.next.percent = percent;
      w_.next.title = title;
      w_.next.sub = sub;
    }
    PostMessageW(thread_.window(), kUpdate, 0, 0);
  }
  void PlacingBegins() override {
    std::lock_guard lock(w_.m);
    w_.placing = true;
  }
  bool StopRequested() override {
    std::lock_guard lock(w_.m);
    return w_.stopRequested;
  }
  bool Done(const std::string& summary) override { return finish('D', summary); }
  bool Fail(const std::string& message) override { return finish('F', message); }

 private:
  bool finish(char mode, const std::string& text) {
    {
      std::lock_guard lock(w_.m);
      w_.next.mode = mode;
      w_.next.message = text;
    }
    PostMessageW(thread_.window(), kUpdate, 0, 0);
    thread_.join();  // the player closes the result page, or had closed the window already
    std::lock_guard lock(w_.m);
    return w_.resultShown;
  }

  Window w_;
  WindowThread thread_;
};

}  // namespace

std::unique_ptr<ProgressUI> systemProgress() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  auto window = std::make_unique<systemProgressWindow>();
  if (!window->open()) return nullptr;
  return window;
}

}  // namespace tavoro
