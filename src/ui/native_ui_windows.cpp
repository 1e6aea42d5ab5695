#include "ui/native_ui_windows.h"

#include <cmath>
#include <future>

#include "base/utf16_windows.h"

namespace tavoro {

int scaled(int px, UINT dpi) { return MulDiv(px, static_cast<int>(dpi), 96); }

UINT screenDpi() { return GetDpiForSystem(); }

bool highContrast() {
  HIGHCONTRASTW hc{};
  hc.cbSize = sizeof hc;
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON);
}

COLORREF themed(COLORREF own, int sysColour) { return highContrast() ? GetSysColor(sysColour) : own; }

GdiObject messageFont(UINT dpi, bool bold, double scale) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
    // Older systems answer at the system's DPI only.
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), 96);
  }
  LOGFONTW font = metrics.lfMessageFont;
  font.lfHeight = static_cast<LONG>(std::lround(font.lfHeight * scale));
  if (bold) font.lfWeight = FW_BOLD;
  return GdiObject(CreateFontIndirectW(&font));
}

HWND addControl(HWND parent, const wchar_t* cls, const std::string& text, DWORD style, RECT box, HGDIOBJ font, int id) {
  HWND control = CreateWindowExW(0, cls, toWide(text).c_str(), WS_CHILD | WS_VISIBLE | style, box.left, box.top,
                                 box.right - box.left, box.bottom - box.top, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (control && font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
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

HWND createTopWindow(const wchar_t* cls, WNDPROC proc, const std::string& caption, int w, int h, void* state) {
  registerWindowClass(cls, proc);
  HWND hwnd = CreateWindowExW(WS_EX_DLGMODALFRAME, cls, toWide(caption).c_str(),
                              WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, w, h, nullptr,
                              nullptr, GetModuleHandleW(nullptr), state);
  if (hwnd) placeCentred(hwnd, w, h);
  return hwnd;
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

void placeCentred(HWND hwnd, int w, int h) {
  RECT frame{0, 0, w, h};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
  const RECT work = workAreaOf(hwnd);
  const int fw = frame.right - frame.left, fh = frame.bottom - frame.top;
  SetWindowPos(hwnd, nullptr, work.left + (work.right - work.left - fw) / 2,
               work.top + (work.bottom - work.top - fh) / 2, fw, fh, SWP_NOZORDER | SWP_NOACTIVATE);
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
