// The chooser without PowerShell: a dialog of the system's own controls with one two-line row per chooser row
// (title, second line, a badge), in the list order of the PowerShell chooser, the preselected row selected, a
// list that scrolls for any number of rows, 설치하기 and 취소. Rows that can't be installed are greyed with
// their reason; picking one hands it back, and the caller shows its guide. Enter or a double click picks,
// Escape or the close box cancels. Each row also carries its text, so a screen reader reads it.

#include <algorithm>
#include <utility>

#include "base/utf16_windows.h"
#include "ui/chooser_window.h"
#include "ui/click_guard.h"
#include "ui/native_ui_windows.h"
#include "ui/pshost.h"
#include "ui/ui_contract.h"
#include "ui/window_handover.h"

namespace tavoro {
namespace {

constexpr const wchar_t* kClass = L"TavoroChoiceDialog";
constexpr int kListId = 100;
constexpr int kVisibleRows = 7;  // more scroll
constexpr int kBand = 56;        // the button band's height
constexpr int kWidth = 520, kMargin = 20, kRowHeight = 50;
// Own colours, each at least 4.5:1 against the background it is drawn on; high contrast replaces them all.
constexpr COLORREF kBadgeFill = RGB(0xff, 0xde, 0x56);
constexpr COLORREF kBadgeText = RGB(0x2a, 0x1d, 0x12);
constexpr COLORREF kBlockedFill = RGB(0xe6, 0xe6, 0xe6);
constexpr COLORREF kSubText = RGB(0x50, 0x50, 0x50);
constexpr COLORREF kDimText = RGB(0x5c, 0x5c, 0x5c);

struct Dialog {
  UINT dpi = USER_DEFAULT_SCREEN_DPI;
  WindowFonts fonts;
  std::string prompt;
  std::vector<ListRow> rows;
  HWND promptText = nullptr, list = nullptr, install = nullptr, cancel = nullptr;
  HWND lastFocus = nullptr;  // given back when the window is activated again
  // The chooser comes again after a guide's box: the second click of a double click on its OK is not a pick.
  clickGuard clicks{std::chrono::milliseconds(GetDoubleClickTime())};
  int picked = -1;           // the row's index; -1 for a cancel
};

void drawText(HDC dc, const std::wstring& text, RECT box, HGDIOBJ font, COLORREF colour, UINT align = DT_LEFT) {
  SelectObject(dc, font);
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
            align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// The badge at the right of the title line; returns where the title must end.
int drawBadge(const Dialog& d, HDC dc, const ListRow& row, const RECT& line, bool selected) {
  const std::wstring badge = toWide(row.badge);
  SelectObject(dc, d.fonts.bold.get());
  SIZE size{};
  GetTextExtentPoint32W(dc, badge.c_str(), static_cast<int>(badge.size()), &size);
  RECT pill{line.right - size.cx - scaled(14, d.dpi), line.top + scaled(2, d.dpi), line.right, line.bottom};
  const bool contrast = highContrast();
  COLORREF fill = row.recommended ? kBadgeFill : kBlockedFill, text = row.recommended ? kBadgeText : kDimText;
  if (contrast) {
    fill = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    text = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  }
  GdiObject brush(CreateSolidBrush(fill));
  HGDIOBJ oldBrush = SelectObject(dc, brush.get());
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  const int round = scaled(10, d.dpi);
  RoundRect(dc, pill.left, pill.top, pill.right, pill.bottom, round, round);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  drawText(dc, badge, pill, d.fonts.bold.get(), text, DT_CENTER);
  return pill.left - scaled(8, d.dpi);
}

void drawRow(const Dialog& d, const DRAWITEMSTRUCT& item) {
  if (item.itemID >= d.rows.size()) return;
  const ListRow& row = d.rows[item.itemID];
  HDC dc = item.hDC;
  const bool selected = item.itemState & ODS_SELECTED;
  RECT box = item.rcItem;
  FillRect(dc, &box, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  const int pad = scaled(12, d.dpi), half = (box.bottom - box.top) / 2;
  RECT text{box.left + pad, box.top + scaled(4, d.dpi), box.right - pad, box.top + half};
  if (!row.badge.empty()) text.right = drawBadge(d, dc, row, text, selected);
  const COLORREF dim = themed(kDimText, COLOR_GRAYTEXT);
  const COLORREF titleColour = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                        : (row.disabled ? dim : GetSysColor(COLOR_WINDOWTEXT));
  const COLORREF subColour = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                      : (row.disabled ? dim : themed(kSubText, COLOR_WINDOWTEXT));
  drawText(dc, toWide(row.title), text, d.fonts.bold.get(), titleColour);
  RECT sub{box.left + pad, box.top + half, box.right - pad, box.bottom - scaled(4, d.dpi)};
  drawText(dc, toWide(row.sub), sub, d.fonts.text.get(), subColour);
  if (!selected) {
    RECT rule{box.left, box.bottom - 1, box.right, box.bottom};
    FillRect(dc, &rule, GetSysColorBrush(COLOR_BTNFACE));
  }
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &box);
}

// Places the controls at `dpi` (the list's rows too) and returns the client size.
SIZE layout(Dialog& d, UINT dpi) {
  d.dpi = dpi;
  // The old DPI's fonts are freed when this returns, once no control uses them.
  const WindowFonts old = std::exchange(d.fonts, windowFonts(dpi, 1.3));
  const auto px = [dpi](int v) { return scaled(v, dpi); };
  const int width = px(kWidth), margin = px(kMargin), rowHeight = px(kRowHeight);
  const int promptHeight = std::max(px(32), wrappedHeight(d.prompt, d.fonts.heading.get(), width - 2 * margin));
  placeControl(d.promptText, {margin, px(14), width - margin, px(14) + promptHeight}, d.fonts.heading.get());
  const int listTop = px(14) + promptHeight + px(10);
  const int listHeight = rowHeight * std::min<int>(kVisibleRows, static_cast<int>(d.rows.size())) + px(2);
  SendMessageW(d.list, LB_SETITEMHEIGHT, 0, rowHeight);  // a fixed owner-drawn row is measured only once
  placeControl(d.list, {margin, listTop, width - margin, listTop + listHeight}, d.fonts.text.get());
  const int bandTop = listTop + listHeight + px(20);
  const int buttonTop = bandTop + px(14), buttonBottom = buttonTop + px(28);
  const int cancelLeft = width - margin - px(88), installLeft = cancelLeft - px(8) - px(104);
  placeControl(d.install, {installLeft, buttonTop, installLeft + px(104), buttonBottom}, d.fonts.text.get());
  placeControl(d.cancel, {cancelLeft, buttonTop, cancelLeft + px(88), buttonBottom}, d.fonts.text.get());
  return {width, bandTop + px(kBand)};
}

void finish(HWND hwnd, Dialog& d, bool install) {
  d.picked = install ? static_cast<int>(SendMessageW(d.list, LB_GETCURSEL, 0, 0)) : -1;
  DestroyWindow(hwnd);
}

LRESULT CALLBACK dialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Dialog* d = windowState<Dialog>(hwnd, msg, lp);
  if (!d) return commonWindowMessage(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = static_cast<UINT>(scaled(kRowHeight, d->dpi));
      return TRUE;
    case WM_DRAWITEM:
      drawRow(*d, *reinterpret_cast<DRAWITEMSTRUCT*>(lp));
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE)
        d->lastFocus = GetFocus();
      else
        SetFocus(d->lastFocus && IsChild(hwnd, d->lastFocus) ? d->lastFocus : d->list);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK)
        finish(hwnd, *d, true);
      else if (LOWORD(wp) == kListId && HIWORD(wp) == LBN_DBLCLK && d->clicks.accepts(clickGuard::Clock::now()))
        finish(hwnd, *d, true);
      else if (LOWORD(wp) == IDCANCEL)
        finish(hwnd, *d, false);
      return 0;
    case WM_CLOSE:
      finish(hwnd, *d, false);
      return 0;
    case WM_DPICHANGED:
      followDpiChange(hwnd, wp, lp, [d](UINT dpi) { return layout(*d, dpi); });
      return 0;
    case WM_PAINT:
      paintButtonBand(hwnd, scaled(kBand, d->dpi));
      return 0;
    default:
      return commonWindowMessage(hwnd, msg, wp, lp);
  }
}

}  // namespace

std::optional<Choice> systemChoose(const std::string& title, const std::string& prompt,
                                   const std::vector<ChoiceItem>& items, int def) {
  Dialog d;
  d.rows = listRows(items);
  if (d.rows.empty()) return Choice{};
  d.prompt = prompt;
  HWND hwnd = createTopWindow(kClass, dialogProc, title, &d);
  if (!hwnd) {
    logPSError("선택 창", PSError{Error(lastErrorText("CreateWindowExW")), ""});
    return std::nullopt;
  }

  d.promptText = addControl(hwnd, L"STATIC", prompt, SS_NOPREFIX, 0);
  d.list = addControl(
      hwnd, L"LISTBOX", "",
      WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
      kListId);
  for (const ListRow& row : d.rows)
    SendMessageW(d.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(row.spoken()).c_str()));
  const int selected = def >= 0 && def < static_cast<int>(d.rows.size()) ? def : 0;
  SendMessageW(d.list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  d.install = addControl(hwnd, L"BUTTON", "설치하기", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
  d.cancel = addControl(hwnd, L"BUTTON", "취소", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);
  placeCentred(hwnd, layout(d, windowDpi(hwnd)));
  releaseHeldWindow();
  d.clicks.changedAt(clickGuard::Clock::now());
  ShowWindow(hwnd, SW_SHOW);
  SetFocus(d.list);
  runWindow(hwnd);
  if (d.picked < 0 || d.picked >= static_cast<int>(d.rows.size())) return Choice{};
  return Choice{d.picked, true};
}

}  // namespace tavoro
