#pragma once
// For the "_windows" files of the signature code: crypt32's DER decoding and an owner of BCrypt
// keys. Includes <windows.h> through base/win32.h.

#include <memory>
#include <string>
#include <string_view>

#include "base/win32.h"

// <wincrypt.h> after <windows.h>: WIN32_LEAN_AND_MEAN leaves it out of the latter.
#include <wincrypt.h>

namespace tavoro {

/// MinGW's headers lack NT_SUCCESS: a status is success when it is not negative.
inline bool ntSuccess(NTSTATUS status) { return status >= 0; }

/// A BCrypt key.
struct KeyHandleTraits {
  using type = BCRYPT_KEY_HANDLE;
  static BCRYPT_KEY_HANDLE empty() { return nullptr; }
  static bool valid(BCRYPT_KEY_HANDLE h) { return h != nullptr; }
  static void close(BCRYPT_KEY_HANDLE h) { BCryptDestroyKey(h); }
};
using KeyHandle = Owned<KeyHandleTraits>;

/// Memory that crypt32 allocated with CRYPT_DECODE_ALLOC_FLAG.
struct LocalFreeDeleter {
  void operator()(void* p) const { LocalFree(p); }
};
template <class T>
using CryptMemory = std::unique_ptr<T, LocalFreeDeleter>;

/// The structure crypt32 decodes the DER `der` into as `type` (X509_PUBLIC_KEY_INFO, ...), or null.
template <class T>
CryptMemory<T> cryptDecode(LPCSTR type, std::string_view der) {
  void* out = nullptr;
  DWORD size = 0;
  if (!CryptDecodeObjectEx(X509_ASN_ENCODING, type, reinterpret_cast<const BYTE*>(der.data()),
                           static_cast<DWORD>(der.size()), CRYPT_DECODE_ALLOC_FLAG, nullptr, &out, &size))
    return nullptr;
  return CryptMemory<T>(static_cast<T*>(out));
}

/// The bytes of a crypt32 blob as text.
template <class Blob>
std::string blobBytes(const Blob& blob) {
  return std::string(reinterpret_cast<const char*>(blob.pbData), blob.cbData);
}

}  // namespace tavoro
