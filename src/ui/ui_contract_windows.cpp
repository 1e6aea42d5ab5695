#include "ui/ui_contract.h"

#include "base/utf16_windows.h"
#include "base/win32.h"
#include "ui/window_handover.h"

namespace tavoro {
namespace {

// A text with a NUL inside would be cut there by MessageBoxW; it is passed as no text instead, as promised.
const wchar_t* boxText(const std::string& utf8, std::wstring& storage) {
  if (utf8.find('\0') != std::string::npos) return nullptr;
  storage = toWide(utf8);
  return storage.c_str();
}

struct windowSearch {
  DWORD pid;
  HWND found = nullptr;
};

BOOL CALLBACK findVisibleWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<windowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->pid || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

void bringProcessToFront(unsigned long pid) {
  windowSearch search{static_cast<DWORD>(pid)};
  EnumWindows(findVisibleWindow, reinterpret_cast<LPARAM>(&search));
  AllowSetForegroundWindow(search.pid);
  if (!search.found) return;
  if (IsIconic(search.found)) ShowWindow(search.found, SW_RESTORE);
  SetForegroundWindow(search.found);
}

int messageBox(const std::string& title, const std::string& text, unsigned flags) {
  std::wstring wideTitle, wideText;
  releaseHeldWindow();
  return MessageBoxW(nullptr, boxText(text, wideText), boxText(title, wideTitle), flags);
}

}  // namespace tavoro
