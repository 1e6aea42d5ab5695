#include <openssl/evp.h>

#include "base/digest.h"

namespace tavoro {
namespace {

class evpHasher : public Hasher {
 public:
  explicit evpHasher(const EVP_MD* md) : ctx_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx_, md, nullptr); }
  ~evpHasher() override { EVP_MD_CTX_free(ctx_); }
  evpHasher(const evpHasher&) = delete;
  evpHasher& operator=(const evpHasher&) = delete;

  void update(const void* data, std::size_t size) override { EVP_DigestUpdate(ctx_, data, size); }

  std::string finishHex() override {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx_, out, &len);
    return toHex(out, len);
  }

 private:
  EVP_MD_CTX* ctx_;
};

}  // namespace

std::unique_ptr<Hasher> makeHasher(DigestAlgo algo) {
  switch (algo) {
    case DigestAlgo::SHA1: return std::make_unique<evpHasher>(EVP_sha1());
    case DigestAlgo::SHA512: return std::make_unique<evpHasher>(EVP_sha512());
    case DigestAlgo::SHA256: break;
  }
  return std::make_unique<evpHasher>(EVP_sha256());
}

}  // namespace tavoro
