// The chooser without PowerShell: a dialog of the system's own controls with one two-line row per installable
// target (title, second line, the recommended badge), the recommended row first and selected, a list that
// scrolls for any number of rows, 설치하기 and 취소. Enter or a double click installs, Escape or the close box
// cancels.

#include <algorithm>

#include "base/utf16_windows.h"
#include "ui/chooser_window.h"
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
constexpr COLORREF kBadgeFill = RGB(0xff, 0xde, 0x56);
constexpr COLORREF kBadgeText = RGB(0x2a, 0x1d, 0x12);
constexpr COLORREF kSubText = RGB(0x60, 0x60, 0x60);  // the system's grey text is too faint for a line that matters

struct Row {
  int index;  // into the chooser's items
  std::wstring title, sub;
  bool recommended;
};

struct Dialog {
  UINT dpi = screenDpi();
  GdiObject font = messageFont(dpi), bold = messageFont(dpi, true), heading = messageFont(dpi, true, 1.3);
  std::vector<Row> rows;
  HWND list = nullptr;
  int picked = -1;  // the row's place in `rows`; -1 for a cancel
};

// A grouped row's title is only its profile; the launcher's name comes from the heading above its group.
std::vector<Row> rowsOf(const std::vector<ChoiceItem>& items) {
  std::vector<std::string> launcher(items.size());
  std::string group;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].Group.empty()) group = items[i].Group;
    if (items[i].Grouped) launcher[i] = group;
  }
  std::vector<Row> rows;
  for (const int i : installableRowsRecommendedFirst(items)) {
    const ChoiceItem& it = items[static_cast<std::size_t>(i)];
    const std::string& name = launcher[static_cast<std::size_t>(i)];
    rows.push_back({i, toWide(name.empty() ? it.Title : name + " — " + it.Title), toWide(it.Sub), it.Recommended});
  }
  return rows;
}

void drawText(HDC dc, const std::wstring& text, RECT box, HGDIOBJ font, COLORREF colour, UINT align = DT_LEFT) {
  SelectObject(dc, font);
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
            align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void drawRow(const Dialog& d, const DRAWITEMSTRUCT& item) {
  if (item.itemID >= d.rows.size()) return;
  const Row& row = d.rows[item.itemID];
  HDC dc = item.hDC;
  const bool selected = item.itemState & ODS_SELECTED;
  RECT box = item.rcItem;
  FillRect(dc, &box, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  const int pad = scaled(12, d.dpi), half = (box.bottom - box.top) / 2;
  RECT text{box.left + pad, box.top + scaled(4, d.dpi), box.right - pad, box.top + half};
  if (row.recommended) {
    static const std::wstring badge = L"추천";
    SelectObject(dc, d.bold.get());
    SIZE size{};
    GetTextExtentPoint32W(dc, badge.c_str(), static_cast<int>(badge.size()), &size);
    RECT pill{text.right - size.cx - scaled(14, d.dpi), text.top + scaled(2, d.dpi), text.right, text.bottom};
    GdiObject fill(CreateSolidBrush(kBadgeFill));
    HGDIOBJ oldBrush = SelectObject(dc, fill.get());
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    const int round = scaled(10, d.dpi);
    RoundRect(dc, pill.left, pill.top, pill.right, pill.bottom, round, round);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    drawText(dc, badge, pill, d.bold.get(), kBadgeText, DT_CENTER);
    text.right = pill.left - scaled(8, d.dpi);
  }
  drawText(dc, row.title, text, d.bold.get(), GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT sub{box.left + pad, box.top + half, box.right - pad, box.bottom - scaled(4, d.dpi)};
  drawText(dc, row.sub, sub, d.font.get(), selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : kSubText);
  if (!selected) {
    RECT rule{box.left, box.bottom - 1, box.right, box.bottom};
    FillRect(dc, &rule, GetSysColorBrush(COLOR_BTNFACE));
  }
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &box);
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
      reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = static_cast<UINT>(scaled(50, d->dpi));
      return TRUE;
    case WM_DRAWITEM:
      drawRow(*d, *reinterpret_cast<DRAWITEMSTRUCT*>(lp));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK || (LOWORD(wp) == kListId && HIWORD(wp) == LBN_DBLCLK))
        finish(hwnd, *d, true);
      else if (LOWORD(wp) == IDCANCEL)
        finish(hwnd, *d, false);
      return 0;
    case WM_CLOSE:
      finish(hwnd, *d, false);
      return 0;
    case WM_PAINT:
      paintButtonBand(hwnd, scaled(kBand, d->dpi));
      return 0;
    default:
      return commonWindowMessage(hwnd, msg, wp, lp);
  }
}

}  // namespace

Choice systemChoose(const std::string& title, const std::string& prompt, const std::vector<ChoiceItem>& items) {
  Dialog d;
  d.rows = rowsOf(items);
  if (d.rows.empty()) return {};
  const auto px = [&d](int v) { return scaled(v, d.dpi); };
  const int width = px(520), margin = px(20), rowHeight = px(50);
  const int listTop = px(56);
  const int listHeight = rowHeight * std::min<int>(kVisibleRows, static_cast<int>(d.rows.size())) + px(2);
  const int bandTop = listTop + listHeight + px(20), height = bandTop + px(kBand);
  HWND hwnd = createTopWindow(kClass, dialogProc, title, width, height, &d);
  if (!hwnd) {
    logPSError("선택 창", PSError{Error(lastErrorText("CreateWindowExW")), ""});
    return {};
  }

  addControl(hwnd, L"STATIC", prompt, SS_NOPREFIX | SS_CENTERIMAGE, {margin, px(14), width - margin, px(46)},
             d.heading.get());
  d.list = addControl(hwnd, L"LISTBOX", "",
                      WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                      {margin, listTop, width - margin, listTop + listHeight}, d.font.get(), kListId);
  for (std::size_t i = 0; i < d.rows.size(); ++i) SendMessageW(d.list, LB_ADDSTRING, 0, static_cast<LPARAM>(i));
  SendMessageW(d.list, LB_SETCURSEL, 0, 0);
  const int buttonTop = bandTop + px(14), buttonBottom = buttonTop + px(28);
  const int cancelLeft = width - margin - px(88), installLeft = cancelLeft - px(8) - px(104);
  addControl(hwnd, L"BUTTON", "설치하기", WS_TABSTOP | BS_DEFPUSHBUTTON,
             {installLeft, buttonTop, installLeft + px(104), buttonBottom}, d.font.get(), IDOK);
  addControl(hwnd, L"BUTTON", "취소", WS_TABSTOP | BS_PUSHBUTTON,
             {cancelLeft, buttonTop, cancelLeft + px(88), buttonBottom}, d.font.get(), IDCANCEL);
  releaseHeldWindow();
  ShowWindow(hwnd, SW_SHOW);
  SetFocus(d.list);
  runWindow(hwnd);
  if (d.picked < 0 || d.picked >= static_cast<int>(d.rows.size())) return {};
  return {d.rows[static_cast<std::size_t>(d.picked)].index, true};
}

}  // namespace tavoro
