#pragma once
// OpenSSL objects owned by std::unique_ptr, for the builds that use OpenSSL (not the Windows one).

#include <openssl/bio.h>
#include <openssl/evp.h>

#include <memory>

namespace tavoro {

struct OpenSSLFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
  void operator()(BIO* b) const { BIO_free(b); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, OpenSSLFree>;
using DigestContextPtr = std::unique_ptr<EVP_MD_CTX, OpenSSLFree>;
using BioPtr = std::unique_ptr<BIO, OpenSSLFree>;

}  // namespace tavoro
