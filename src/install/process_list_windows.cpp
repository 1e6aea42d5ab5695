// The process list through a Tool Help snapshot: no PowerShell, no WMI, and fast enough to ask again each time
// the player says the program is closed.

#include "install/process_list.h"

#include "base/strutil.h"
#include "base/utf16_windows.h"
#include "base/win32.h"

#include <tlhelp32.h>  // after <windows.h>, which it builds on

namespace tavoro {

bool programRunning(const std::vector<std::string>& names) {
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    const std::string exe = asciiLower(toUTF8(entry.szExeFile));
    for (const auto& name : names)
      if (exe == asciiLower(name)) return true;
  }
  return false;
}

}  // namespace tavoro
