#pragma once
// Building blocks of the windows drawn with the system's own controls (the fallbacks for the PowerShell
// windows): sizes and fonts for the DPI of the monitor a window is on, child controls, the move to a new DPI,
// and the message loop, run either by the caller (a modal window) or on a thread of its own (a window beside the
// working installer).
//
// Each window has one layout function taking a DPI: it makes the fonts for that DPI, places every control and
// returns the client size. It runs once the window exists (at the DPI of the monitor it was made on) and again
// on WM_DPICHANGED (followDpiChange), when the window is dragged to a monitor of another scaling.

#include <functional>
#include <string>
#include <thread>

#include "base/win32.h"
// clang-format off: after <windows.h>
#include <commctrl.h>
// clang-format on

namespace tavoro {

/// `px` design pixels (drawn at 96 DPI) at `dpi`.
int scaled(int px, UINT dpi);

/// The DPI of the monitor `hwnd` is on (GetDpiForWindow); the system's DPI where Windows lacks that call
/// (before Windows 10 1607), 96 for a window of a process that is not DPI-aware.
UINT windowDpi(HWND hwnd);

/// True when the player has turned on high contrast: every colour then comes from the system (GetSysColor).
bool highContrast();

/// `own` when high contrast is off, else the system's colour `sysColour` (a COLOR_* index).
COLORREF themed(COLORREF own, int sysColour);

/// GDI objects released with DeleteObject (fonts, brushes).
struct GdiObjectTraits {
  using type = HGDIOBJ;
  static HGDIOBJ empty() { return nullptr; }
  static bool valid(HGDIOBJ h) { return h != nullptr; }
  static void close(HGDIOBJ h) { DeleteObject(h); }
};
using GdiObject = Owned<GdiObjectTraits>;

/// The system's message font at `dpi`, the one message boxes use (on Korean Windows Malgun Gothic, elsewhere a
/// font whose links cover Hangul), `scale` times its size and bold or not.
GdiObject messageFont(UINT dpi, bool bold = false, double scale = 1.0);

/// The fonts of one window at one DPI: the message font, its bold form, and a bold heading `headingScale` times
/// its size.
struct WindowFonts {
  GdiObject text, bold, heading;
};
WindowFonts windowFonts(UINT dpi, double headingScale);

/// A child control of `parent`: window class `cls`, UTF-8 `text`, style bits (WS_CHILD | WS_VISIBLE added) and
/// control identifier `id`; the window's layout gives it its place and font (placeControl).
HWND addControl(HWND parent, const wchar_t* cls, const std::string& text, DWORD style, int id);

/// Moves `control` to `box` (device pixels of its parent's client area) and gives it `font` (none when null).
void placeControl(HWND control, RECT box, HGDIOBJ font);

/// A hidden top-level window of class `cls` (registered on first use with `proc`, the arrow cursor, the
/// program's icon and the window colour) with `caption`, on the monitor where the system puts new windows;
/// `state` is handed to the procedure (see windowState). Null when it can't be made. Lay it out at windowDpi,
/// then placeCentred.
HWND createTopWindow(const wchar_t* cls, WNDPROC proc, const std::string& caption, void* state);

/// The state pointer given to createTopWindow, stored on WM_NCCREATE; null before that message.
template <class T>
T* windowState(HWND hwnd, UINT msg, LPARAM lp) {
  if (msg == WM_NCCREATE)
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
  return reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

/// What the windows here do with the messages they leave alone: static texts drawn on the window colour, WM_QUIT
/// posted when the window is destroyed (which ends runWindow), everything else DefWindowProcW.
LRESULT commonWindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/// Paints the window for WM_PAINT: a grey band `bandHeight` pixels high along the bottom, behind the buttons, as
/// in the system's own dialogs (none when 0).
void paintButtonBand(HWND hwnd, int bandHeight);

/// The work area of the monitor `hwnd` is on (the nearest one).
RECT workAreaOf(HWND hwnd);

/// Gives the window `hwnd` a client area of `client`, centred on the work area of its monitor.
void placeCentred(HWND hwnd, SIZE client);

/// For WM_DPICHANGED (`wp`, `lp`): moves `hwnd` to the rectangle the system suggests, then lays it out at the
/// new DPI with `layout`; where the layout needs another client height than the rectangle gives (text that
/// wraps differently in the new font, a cap at the new monitor's work area), only the height is changed.
void followDpiChange(HWND hwnd, WPARAM wp, LPARAM lp, const std::function<SIZE(UINT dpi)>& layout);

/// The height `text` takes in `font` wrapped at `width` pixels.
int wrappedHeight(const std::string& text, HGDIOBJ font, int width);

/// UTF-8 text for an edit control, whose line breaks are "\r\n".
std::wstring editText(const std::string& text);

/// Shows `hwnd`, brings it to the front and runs this thread's messages (with the dialog keys Tab, Enter and
/// Escape for `hwnd`) until the window procedure posts WM_QUIT, as the windows here do when destroyed.
void runWindow(HWND hwnd);

/// A window that lives on a thread of its own, so it stays responsive while the installer works.
class WindowThread {
 public:
  WindowThread() = default;
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;
  /// Waits for the thread's end.
  ~WindowThread() { join(); }

  /// Runs `create` on a new thread and waits for its window; the thread then runs the window (runWindow) until it
  /// is destroyed. False, with the thread ended, when `create` made no window.
  bool start(const std::function<HWND()>& create);
  /// The window; it may already be destroyed.
  HWND window() const { return hwnd_; }
  /// Waits until the window is destroyed and its thread has ended.
  void join();

 private:
  std::thread thread_;
  HWND hwnd_ = nullptr;
};

}  // namespace tavoro
