// Signature checks with CNG: crypt32 decodes the DER key and signature, BCrypt verifies.

#include <algorithm>

#include "remote/cng_windows.h"
#include "remote/signature.h"

namespace tavoro {
namespace {

// The curve named by the key's algorithm parameters (a DER object identifier), or "".
std::string curveOf(const CERT_PUBLIC_KEY_INFO& info) {
  auto oid = cryptDecode<LPSTR>(X509_OBJECT_IDENTIFIER, blobBytes(info.Algorithm.Parameters));
  return oid && *oid ? std::string(*oid) : std::string();
}

Result<KeyHandle> importKey(std::string_view spkiDer) {
  auto info = cryptDecode<CERT_PUBLIC_KEY_INFO>(X509_PUBLIC_KEY_INFO, spkiDer);
  if (!info) return Error(lastErrorText("CryptDecodeObjectEx"));
  BCRYPT_KEY_HANDLE key = nullptr;
  if (!CryptImportPublicKeyInfoEx2(X509_ASN_ENCODING, info.get(), 0, nullptr, &key))
    return Error(lastErrorText("CryptImportPublicKeyInfoEx2"));
  return KeyHandle(key);
}

// A DER ECDSA signature as BCrypt wants it: r and s, 32 bytes each, big-endian. crypt32 gives both
// little-endian without leading zeros (and possibly with the zero byte DER adds before a high bit).
std::string rawSignature(std::string_view der) {
  auto sig = cryptDecode<CERT_ECC_SIGNATURE>(X509_ECC_SIGNATURE, der);
  if (!sig) return {};
  std::string raw;
  for (const CRYPT_UINT_BLOB& part : {sig->r, sig->s}) {
    std::string value = blobBytes(part);
    while (!value.empty() && value.back() == '\0') value.pop_back();
    if (value.size() > 32) return {};
    value.resize(32, '\0');
    std::reverse(value.begin(), value.end());
    raw += value;
  }
  return raw;
}

}  // namespace

Result<void> checkP256Key(std::string_view spkiDer) {
  auto info = cryptDecode<CERT_PUBLIC_KEY_INFO>(X509_PUBLIC_KEY_INFO, spkiDer);
  if (!info) return Error("공개 키가 아님");
  if (std::string_view(info->Algorithm.pszObjId) != szOID_ECC_PUBLIC_KEY || curveOf(*info) != szOID_ECC_CURVE_P256)
    return Error("ECDSA P-256 키가 아님");
  if (auto key = importKey(spkiDer); !key) return key.error();
  return {};
}

bool verifyP256(std::string_view spkiDer, std::string_view bytes, std::string_view signature) {
  const auto key = importKey(spkiDer);
  std::string raw = rawSignature(signature);
  std::string digest = sha256Digest(bytes);
  if (!key || raw.size() != 64 || digest.size() != 32) return false;
  return ntSuccess(BCryptVerifySignature(key.value().get(), nullptr, reinterpret_cast<PUCHAR>(digest.data()), 32,
                                         reinterpret_cast<PUCHAR>(raw.data()), 64, 0));
}

}  // namespace tavoro
