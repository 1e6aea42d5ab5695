#include "base/utf16_windows.h"
#include "base/win32.h"
#include "pack/pack_output.h"

namespace tavoro {
namespace {

// A console takes UTF-16; a pipe or a file gets the UTF-8 bytes as they are.
void writeTo(DWORD which, std::string_view text) {
  const HANDLE h = GetStdHandle(which);
  DWORD mode = 0, written = 0;
  if (h == nullptr || h == INVALID_HANDLE_VALUE || text.empty()) return;
  if (GetConsoleMode(h, &mode)) {
    const std::wstring wide = toWide(text);
    WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
}

}  // namespace

void packOut(std::string_view text) { writeTo(STD_OUTPUT_HANDLE, text); }

void packErr(std::string_view text) { writeTo(STD_ERROR_HANDLE, text); }

}  // namespace tavoro
