#pragma once
// UTF-8 text to and from the UTF-16 of the W functions, and the Windows pieces that the portable path helpers
// call. No <windows.h> here, so portable files may include it under a one-line #ifdef.

#include <string>
#include <string_view>

#include "base/result.h"

namespace tavoro {

/// The UTF-16 form of UTF-8 text; an invalid byte becomes U+FFFD.
std::wstring toWide(std::string_view utf8);

/// The UTF-8 form of UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string toUTF8(std::wstring_view wide);

/// The system's message for a Windows error code in UTF-8, without the trailing line break and full stop;
/// "오류 코드 N" when the system has no text for it.
std::string systemMessage(unsigned long code);

/// The text upper-cased by the system's file-system rules (LCMapStringEx, invariant locale, no linguistic
/// casing), as Windows compares file names; the text unchanged when the system can't map it.
std::string fileSystemUpper(std::string_view utf8);

/// The UTF-16 form of a file path for the W file functions. A path too long for the ordinary form (248 UTF-16
/// units or more) is made absolute and clean, as the system does, and given in the extended-length form
/// ("\\?\C:\...", "\\?\UNC\server\share\..."); shorter paths, and paths already in that form or a device
/// form ("\\.\..."), stay as they are.
std::wstring winPath(std::string_view utf8);

/// The UTF-8 text of a path from the system, without the extended-length prefix that winPath adds.
std::string fromWinPath(std::wstring_view path);

}  // namespace tavoro
