#pragma once
// The one header that includes <windows.h>, for the files whose name ends in "_windows". It also holds the
// owners of the handles those files open, so every handle is closed on every way out, and the error texts of
// Windows calls.

// clang-format off: <windows.h> first, the headers built on it after.
#include <windows.h>
#include <bcrypt.h>
#include <shellapi.h>
#include <winhttp.h>
// clang-format on

#include <string>
#include <utility>

namespace tavoro {

/// "API: message" for a Windows error code, the message from FormatMessageW in UTF-8 (WinHTTP's 12xxx codes
/// from winhttp.dll's message table).
std::string windowsErrorText(const char* api, unsigned long code);

/// windowsErrorText for GetLastError() of the call just made.
std::string lastErrorText(const char* api);

/// Owns one handle of the kind that `Traits` describes (its empty value, validity test and close call);
/// movable, not copyable.
template <class Traits>
class Owned {
 public:
  using handle_type = typename Traits::type;

  Owned() = default;
  explicit Owned(handle_type h) : h_(h) {}
  ~Owned() { reset(); }
  Owned(Owned&& other) noexcept : h_(other.release()) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  /// The handle, still owned.
  handle_type get() const { return h_; }
  /// True when a usable handle is held.
  explicit operator bool() const { return Traits::valid(h_); }
  /// Gives up ownership and returns the handle.
  handle_type release() { return std::exchange(h_, Traits::empty()); }
  /// Closes the held handle, then holds `h`.
  void reset(handle_type h = Traits::empty()) {
    if (Traits::valid(h_)) Traits::close(h_);
    h_ = h;
  }

 private:
  handle_type h_ = Traits::empty();
};

/// Kernel objects closed with CloseHandle (files, pipes, processes, threads); both NULL and
/// INVALID_HANDLE_VALUE count as none.
struct KernelHandleTraits {
  using type = HANDLE;
  static HANDLE empty() { return nullptr; }
  static bool valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void close(HANDLE h) { CloseHandle(h); }
};
using UniqueHandle = Owned<KernelHandleTraits>;

/// WinHTTP session, connection and request handles.
struct InternetHandleTraits {
  using type = HINTERNET;
  static HINTERNET empty() { return nullptr; }
  static bool valid(HINTERNET h) { return h != nullptr; }
  static void close(HINTERNET h) { WinHttpCloseHandle(h); }
};
using InternetHandle = Owned<InternetHandleTraits>;

/// Memory that a Windows call allocated for us and that LocalFree releases (CommandLineToArgvW,
/// FormatMessageW with FORMAT_MESSAGE_ALLOCATE_BUFFER).
struct LocalMemoryTraits {
  using type = HLOCAL;
  static HLOCAL empty() { return nullptr; }
  static bool valid(HLOCAL h) { return h != nullptr; }
  static void close(HLOCAL h) { LocalFree(h); }
};
using LocalMemory = Owned<LocalMemoryTraits>;

/// A BCrypt hash object.
struct HashHandleTraits {
  using type = BCRYPT_HASH_HANDLE;
  static BCRYPT_HASH_HANDLE empty() { return nullptr; }
  static bool valid(BCRYPT_HASH_HANDLE h) { return h != nullptr; }
  static void close(BCRYPT_HASH_HANDLE h) { BCryptDestroyHash(h); }
};
using HashHandle = Owned<HashHandleTraits>;

/// A BCrypt algorithm provider.
struct AlgorithmHandleTraits {
  using type = BCRYPT_ALG_HANDLE;
  static BCRYPT_ALG_HANDLE empty() { return nullptr; }
  static bool valid(BCRYPT_ALG_HANDLE h) { return h != nullptr; }
  static void close(BCRYPT_ALG_HANDLE h) { BCryptCloseAlgorithmProvider(h, 0); }
};
using AlgorithmHandle = Owned<AlgorithmHandleTraits>;

}  // namespace tavoro
