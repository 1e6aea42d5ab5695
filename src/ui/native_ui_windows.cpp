#include "ui/native_ui_windows.h"

#include <cmath>
#include <future>

#include "base/utf16_windows.h"

namespace tavoro {

namespace {

// The per-monitor DPI calls came with Windows 10 1607: looked up at run time, so that an older system takes the
// fallbacks instead of refusing to start the program.
template <class F>
F user32Function(const char* name) {
  // Through void*, because a direct cast between unrelated function types draws a warning.
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

struct DpiCalls {
  decltype(&GetDpiForWindow) dpiForWindow = user32Function<decltype(dpiForWindow)>("GetDpiForWindow");
  decltype(&SystemParametersInfoForDpi) parametersForDpi =
      user32Function<decltype(parametersForDpi)>("SystemParametersInfoForDpi");
};

const DpiCalls& dpiCalls() {
  static const DpiCalls calls;
  return calls;
}

// The system's DPI, the one every monitor had before per-monitor scaling.
UINT systemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

// The size of the window `hwnd` with a client area of `client`: its caption and borders as the system draws
// them now, at the DPI of its monitor.
SIZE windowSizeFor(HWND hwnd, SIZE client) {
  RECT window{}, inside{};
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &inside);
  return {client.cx + (window.right - window.left) - inside.right,
          client.cy + (window.bottom - window.top) - inside.bottom};
}

}  // namespace

int scaled(int px, UINT dpi) { return MulDiv(px, static_cast<int>(dpi), 96); }

UINT windowDpi(HWND hwnd) {
  const UINT dpi = dpiCalls().dpiForWindow ? dpiCalls().dpiForWindow(hwnd) : 0;
  return dpi ? dpi : systemDpi();
}

bool highContrast() {
  HIGHCONTRASTW hc{};
  hc.cbSize = sizeof hc;
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON);
}

COLORREF themed(COLORREF own, int sysColour) { return highContrast() ? GetSysColor(sysColour) : own; }

GdiObject messageFont(UINT dpi, bool bold, double scale) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  const auto forDpi = dpiCalls().parametersForDpi;
  if (!forDpi || !forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
    // Older systems answer at the system's DPI only.
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    metrics.lfMessageFont.lfHeight =
        MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi()));
  }
  LOGFONTW font = metrics.lfMessageFont;
  font.lfHeight = static_cast<LONG>(std::lround(font.lfHeight * scale));
  if (bold) font.lfWeight = FW_BOLD;
  return GdiObject(CreateFontIndirectW(&font));
}

WindowFonts windowFonts(UINT dpi, double headingScale) {
  return {messageFont(dpi), messageFont(dpi, true), messageFont(dpi, true, headingScale)};
}

HWND addControl(HWND parent, const wchar_t* cls, const std::string& text, DWORD style, int id) {
  return CreateWindowExW(0, cls, toWide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

void placeControl(HWND control, RECT box, HGDIOBJ font) {
  SetWindowPos(control, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

namespace {

void registerWindowClass(const wchar_t* name, WNDPROC proc) {
  WNDCLASSEXW wc{};
  if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &wc)) return;
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));  // the executable's icon; none in the test program
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

}  // namespace

HWND createTopWindow(const wchar_t* cls, WNDPROC proc, const std::string& caption, void* state) {
  registerWindowClass(cls, proc);
  return CreateWindowExW(WS_EX_DLGMODALFRAME, cls, toWide(caption).c_str(), WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                         GetModuleHandleW(nullptr), state);
}

LRESULT commonWindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CTLCOLORSTATIC:
      // The text colour too: left alone it stays black, which a dark high-contrast scheme would hide.
      SetTextColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_WINDOWTEXT));
      SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

void paintButtonBand(HWND hwnd, int bandHeight) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT band;
  GetClientRect(hwnd, &band);
  band.top = band.bottom - bandHeight;
  if (bandHeight > 0) FillRect(dc, &band, GetSysColorBrush(COLOR_BTNFACE));
  EndPaint(hwnd, &ps);
}

RECT workAreaOf(HWND hwnd) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info)) return info.rcWork;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

void placeCentred(HWND hwnd, SIZE client) {
  const SIZE frame = windowSizeFor(hwnd, client);
  const RECT work = workAreaOf(hwnd);
  const int fw = frame.cx, fh = frame.cy;
  SetWindowPos(hwnd, nullptr, work.left + (work.right - work.left - fw) / 2,
               work.top + (work.bottom - work.top - fh) / 2, fw, fh, SWP_NOZORDER | SWP_NOACTIVATE);
}

void followDpiChange(HWND hwnd, WPARAM wp, LPARAM lp, const std::function<SIZE(UINT dpi)>& layout) {
  const UINT dpi = HIWORD(wp);
  const RECT suggested = *reinterpret_cast<const RECT*>(lp);
  const int width = suggested.right - suggested.left;
  SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, width, suggested.bottom - suggested.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // Laid out after the move, so that a cap at the work area is the new monitor's.
  const SIZE client = layout(dpi);
  RECT now{};
  GetClientRect(hwnd, &now);
  if (now.bottom != client.cy)
    SetWindowPos(hwnd, nullptr, 0, 0, width, windowSizeFor(hwnd, {now.right, client.cy}).cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

int wrappedHeight(const std::string& text, HGDIOBJ font, int width) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  RECT box{0, 0, width, 0};
  const std::wstring wide = toWide(text);
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &box,
            DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return box.bottom;
}

std::wstring editText(const std::string& text) {
  std::wstring out;
  for (wchar_t c : toWide(text)) {
    if (c == L'\n') out += L'\r';
    out += c;
  }
  return out;
}

void runWindow(HWND hwnd) {
  ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (IsWindow(hwnd) && IsDialogMessageW(hwnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool WindowThread::start(const std::function<HWND()>& create) {
  std::promise<HWND> made;
  std::future<HWND> window = made.get_future();
  thread_ = std::thread([&made, create] {
    HWND hwnd = create();
    made.set_value(hwnd);  // `made` is not touched after this: start() may have returned
    if (hwnd) runWindow(hwnd);
  });
  hwnd_ = window.get();
  if (!hwnd_) join();
  return hwnd_ != nullptr;
}

void WindowThread::join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace tavoro
