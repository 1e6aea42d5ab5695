// Signature checks with OpenSSL's EVP interface.

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include "remote/openssl_owned.h"
#include "remote/signature.h"

namespace tavoro {
namespace {

KeyPtr decodeKey(std::string_view der) {
  auto* p = reinterpret_cast<const unsigned char*>(der.data());
  return KeyPtr(d2i_PUBKEY(nullptr, &p, static_cast<long>(der.size())));
}

}  // namespace

Result<void> checkP256Key(std::string_view spkiDer) {
  const KeyPtr key = decodeKey(spkiDer);
  if (!key) return Error("공개 키가 아님");
  char group[64] = {};
  if (!EVP_PKEY_is_a(key.get(), "EC") ||
      !EVP_PKEY_get_utf8_string_param(key.get(), OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group, nullptr) ||
      std::string_view(group) != "prime256v1")
    return Error("ECDSA P-256 키가 아님");
  return {};
}

bool verifyP256(std::string_view spkiDer, std::string_view bytes, std::string_view signature) {
  const KeyPtr key = decodeKey(spkiDer);
  DigestContextPtr ctx(EVP_MD_CTX_new());
  if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) return false;
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1;
}

}  // namespace tavoro
