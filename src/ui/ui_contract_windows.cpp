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

}  // namespace

int messageBox(const std::string& title, const std::string& text, unsigned flags) {
  std::wstring wideTitle, wideText;
  releaseHeldWindow();
  return MessageBoxW(nullptr, boxText(text, wideText), boxText(title, wideTitle), flags);
}

}  // namespace tavoro
