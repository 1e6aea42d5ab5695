// Hardware faults and the call stack on Windows.

#include <algorithm>
#include <cstdio>

#include "app/crash.h"
#include "base/utf16_windows.h"
#include "base/win32.h"

namespace tavoro {
namespace {

// "module.exe+0x1a2b" for a code address, or the bare address when no module holds it.
std::string frameText(const void* address) {
  char text[64];
  HMODULE module = nullptr;
  wchar_t path[MAX_PATH];
  DWORD n = 0;
  if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         static_cast<LPCWSTR>(address), &module))
    n = GetModuleFileNameW(module, path, MAX_PATH);
  if (n == 0 || n == MAX_PATH) {
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(address)));
    return text;
  }
  std::wstring_view name(path, n);
  name.remove_prefix(std::min(name.find_last_of(L"\\/") + 1, name.size()));
  std::snprintf(text, sizeof text, "+0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(address) -
                                                reinterpret_cast<UINT_PTR>(module)));
  return toUTF8(name) + text;
}

// GCC's C++ exceptions travel as SEH exceptions with these codes. One that nothing catches comes back from
// the top-level filter; continuing it lets the C++ runtime call std::terminate, whose handler reports it
// with the exception's own text. The C runtime's own filter, which ours replaces, does the same.
bool isCppThrow(const EXCEPTION_RECORD& record) {
  constexpr DWORD kGccMagic = ('G' << 16) | ('C' << 8) | 'C' | (1u << 29);
  return (record.ExceptionCode & 0x20FFFFFF) == kGccMagic && !(record.ExceptionFlags & EXCEPTION_NONCONTINUABLE);
}

LONG WINAPI onFault(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD& record = *info->ExceptionRecord;
  if (isCppThrow(record)) return EXCEPTION_CONTINUE_EXECUTION;
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(record.ExceptionCode));
  reportCrash(std::string("예외 ") + code + " (주소 " + frameText(record.ExceptionAddress) + ")", callStack());
}

}  // namespace

void installFaultHandlers() {
  // Room on the stack for the report even when the fault is a stack overflow.
  ULONG reserve = 64 * 1024;
  SetThreadStackGuarantee(&reserve);
  SetUnhandledExceptionFilter(onFault);
}

std::string callStack() {
  void* frames[62];  // the most CaptureStackBackTrace takes on older systems
  const USHORT n = CaptureStackBackTrace(1, 62, frames, nullptr);  // without callStack itself
  std::string text;
  // The walk may run on past the thread's first frame into zeros; the stack ends at the first of them.
  for (USHORT i = 0; i < n && frames[i]; ++i) text += (i ? "\n" : "") + frameText(frames[i]);
  return text;
}

void exitNow(int code) {
  // TerminateProcess, not ExitProcess: after a fault another thread may hold the loader lock, and ExitProcess
  // would wait for it while notifying the DLLs. The log has nothing buffered to lose.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
  ExitProcess(static_cast<UINT>(code));  // only if terminating ourselves was refused
}

}  // namespace tavoro
