#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "pack/signing_key.h"
#include "remote/openssl_owned.h"
#include "remote/signature.h"

namespace tavoro {
namespace {

// OpenSSL's own text for the last failure of the calling thread.
Error openSSLError(const char* what) {
  char text[256] = "unknown";
  if (const unsigned long code = ERR_get_error()) ERR_error_string_n(code, text, sizeof text);
  ERR_clear_error();
  return Error(std::string(what) + ": " + text);
}

std::string publicDer(EVP_PKEY* key) {
  unsigned char* der = nullptr;
  const int size = i2d_PUBKEY(key, &der);
  if (size <= 0) return {};
  std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(size));
  OPENSSL_free(der);
  return out;
}

}  // namespace

Result<signingKey> generateSigningKey() {
  KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  if (!key) return openSSLError("EVP_PKEY_Q_keygen");
  BioPtr pem(BIO_new(BIO_s_mem()));
  if (!pem || PEM_write_bio_PrivateKey(pem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
    return openSSLError("PEM_write_bio_PrivateKey");
  char* text = nullptr;
  const long size = BIO_get_mem_data(pem.get(), &text);
  return signingKey{std::string(text, static_cast<std::size_t>(size)), publicDer(key.get())};
}

Result<std::string> signWithKey(std::string_view pem, std::string_view bytes) {
  BioPtr in(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  KeyPtr key(in ? PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr) : nullptr);
  if (!key) return openSSLError("PEM_read_bio_PrivateKey");
  if (auto p256 = checkP256Key(publicDer(key.get())); !p256) return p256.error();
  DigestContextPtr ctx(EVP_MD_CTX_new());
  std::size_t size = 0;
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
      EVP_DigestSign(ctx.get(), nullptr, &size, nullptr, 0) != 1)
    return openSSLError("EVP_DigestSignInit");
  std::string signature(size, '\0');
  if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                     reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1)
    return openSSLError("EVP_DigestSign");
  signature.resize(size);
  return signature;
}

}  // namespace tavoro
