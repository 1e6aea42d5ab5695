#pragma once
// SHA-1/256/512 from the platform's crypto library (OpenSSL's EVP elsewhere, BCrypt on Windows).

#include <cstddef>
#include <memory>
#include <string>

namespace tavoro {

enum class DigestAlgo { SHA1, SHA256, SHA512 };

/// A running digest: feed bytes, then take the lower-case hexadecimal result once.
class Hasher {
 public:
  virtual ~Hasher() = default;
  /// Adds `size` bytes to the digest.
  virtual void update(const void* data, std::size_t size) = 0;
  /// The lower-case hexadecimal digest of everything added; the hasher is spent afterwards.
  virtual std::string finishHex() = 0;
};

/// A fresh digest state; never null (the three algorithms are always available).
std::unique_ptr<Hasher> makeHasher(DigestAlgo algo);

/// Lower-case hexadecimal text of raw digest bytes.
std::string toHex(const unsigned char* bytes, std::size_t size);

}  // namespace tavoro
