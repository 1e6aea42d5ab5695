// Holds a file open the way a running game holds its mods, sharing it with nobody, for the tests of a file
// another program has open. It writes READY once the file is open and keeps it open until READY is deleted
// (or 30 seconds passed), then ends.
// Usage: file_holder FILE READY


#include "base/win32.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const tavoro::UniqueHandle held(
      CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!held) return 3;
  if (!tavoro::UniqueHandle(CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)))
    return 4;
  for (int waited = 0; waited < 30000; waited += 50) {
    Sleep(50);
    if (GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES) return 0;
  }
  return 0;
}
