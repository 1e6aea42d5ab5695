#pragma once
// The test programs that start another program pass on their own command line, past their own tokens, exactly
// as it was written.

namespace tavoro::test {

/// The command line after its first token (quotes keep blanks inside a token).
inline const wchar_t* afterToken(const wchar_t* p) {
  bool inQuotes = false;
  for (; *p && (inQuotes || (*p != L' ' && *p != L'\t')); ++p)
    if (*p == L'"') inQuotes = !inQuotes;
  while (*p == L' ' || *p == L'\t') ++p;
  return p;
}

}  // namespace tavoro::test
