// SHA digests from CNG (BCrypt), the crypto that every Windows since Vista has built in.

#include "base/digest.h"

#include <algorithm>

#include "base/win32.h"

namespace tavoro {
namespace {

// MinGW's headers lack NT_SUCCESS: a status is success when it is not negative.
bool ok(NTSTATUS status) { return status >= 0; }

// One provider per algorithm for the whole process: opening one is costly, and a provider may be shared.
BCRYPT_ALG_HANDLE provider(DigestAlgo algo) {
  static const auto open = [](const wchar_t* id) {
    BCRYPT_ALG_HANDLE h = nullptr;
    if (!ok(BCryptOpenAlgorithmProvider(&h, id, nullptr, 0))) h = nullptr;
    return AlgorithmHandle(h);
  };
  static const AlgorithmHandle sha1 = open(BCRYPT_SHA1_ALGORITHM);
  static const AlgorithmHandle sha256 = open(BCRYPT_SHA256_ALGORITHM);
  static const AlgorithmHandle sha512 = open(BCRYPT_SHA512_ALGORITHM);
  switch (algo) {
    case DigestAlgo::SHA1: return sha1.get();
    case DigestAlgo::SHA512: return sha512.get();
    case DigestAlgo::SHA256: break;
  }
  return sha256.get();
}

ULONG digestSize(DigestAlgo algo) {
  switch (algo) {
    case DigestAlgo::SHA1: return 20;
    case DigestAlgo::SHA512: return 64;
    case DigestAlgo::SHA256: break;
  }
  return 32;
}

// A hasher whose BCrypt calls failed gives "" from finishHex: an empty digest never matches an expected one,
// so a broken crypto provider makes verification fail instead of pass.
class bcryptHasher : public Hasher {
 public:
  explicit bcryptHasher(DigestAlgo algo) : size_(digestSize(algo)) {
    BCRYPT_HASH_HANDLE h = nullptr;
    // Without a buffer of our own for the hash object, BCrypt allocates and frees it itself.
    if (BCRYPT_ALG_HANDLE alg = provider(algo); alg && ok(BCryptCreateHash(alg, &h, nullptr, 0, nullptr, 0, 0)))
      hash_.reset(h);
  }

  void update(const void* data, std::size_t size) override {
    auto* bytes = static_cast<unsigned char*>(const_cast<void*>(data));
    while (hash_ && size > 0) {
      // BCryptHashData takes a ULONG count: large inputs go in pieces.
      const ULONG piece = static_cast<ULONG>(std::min<std::size_t>(size, 1u << 30));
      if (!ok(BCryptHashData(hash_.get(), bytes, piece, 0))) hash_.reset();
      bytes += piece;
      size -= piece;
    }
  }

  std::string finishHex() override {
    unsigned char out[64];
    if (!hash_ || !ok(BCryptFinishHash(hash_.get(), out, size_, 0))) return {};
    hash_.reset();
    return toHex(out, size_);
  }

 private:
  ULONG size_;
  HashHandle hash_;
};

}  // namespace

std::unique_ptr<Hasher> makeHasher(DigestAlgo algo) { return std::make_unique<bcryptHasher>(algo); }

}  // namespace tavoro
