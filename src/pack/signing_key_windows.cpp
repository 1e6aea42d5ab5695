// The operator's key with BCrypt, which makes keys and signs; their DER and PEM forms come from ec_der, as
// wine's crypt32 has no encoder for EC private keys or ECDSA signatures.

#include "pack/ec_der.h"
#include "pack/signing_key.h"
#include "remote/cng_windows.h"
#include "remote/signature.h"

namespace tavoro {
namespace {

constexpr ULONG kCoordinate = 32;  // bytes of a P-256 coordinate, of the private value, of r and of s

const AlgorithmHandle& ecdsaP256() {
  static const AlgorithmHandle provider = [] {
    BCRYPT_ALG_HANDLE h = nullptr;
    const NTSTATUS s = BCryptOpenAlgorithmProvider(&h, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0);
    return AlgorithmHandle(ntSuccess(s) ? h : nullptr);
  }();
  return provider;
}

Error statusError(const char* api, NTSTATUS status) {
  return Error(windowsErrorText(api, static_cast<unsigned long>(status)));
}

// BCrypt's private blob: a header, then X, Y and d, each big-endian.
Result<ecKeyParts> exportParts(BCRYPT_KEY_HANDLE key) {
  std::string blob(sizeof(BCRYPT_ECCKEY_BLOB) + 3 * kCoordinate, '\0');
  ULONG size = 0;
  if (NTSTATUS s = BCryptExportKey(key, nullptr, BCRYPT_ECCPRIVATE_BLOB, reinterpret_cast<PUCHAR>(blob.data()),
                                   static_cast<ULONG>(blob.size()), &size, 0);
      !ntSuccess(s))
    return statusError("BCryptExportKey", s);
  const std::string values = blob.substr(sizeof(BCRYPT_ECCKEY_BLOB));
  return ecKeyParts{values.substr(2 * kCoordinate), "\x04" + values.substr(0, 2 * kCoordinate)};
}

Result<KeyHandle> importParts(const ecKeyParts& parts) {
  const BCRYPT_ECCKEY_BLOB header{BCRYPT_ECDSA_PRIVATE_P256_MAGIC, kCoordinate};
  std::string blob(reinterpret_cast<const char*>(&header), sizeof header);
  blob += parts.point.substr(1) + parts.d;
  BCRYPT_KEY_HANDLE key = nullptr;
  if (NTSTATUS s = BCryptImportKeyPair(ecdsaP256().get(), nullptr, BCRYPT_ECCPRIVATE_BLOB, &key,
                                       reinterpret_cast<PUCHAR>(blob.data()), static_cast<ULONG>(blob.size()), 0);
      !ntSuccess(s))
    return statusError("BCryptImportKeyPair", s);
  return KeyHandle(key);
}

}  // namespace

Result<signingKey> generateSigningKey() {
  if (!ecdsaP256()) return Error("BCryptOpenAlgorithmProvider(ECDSA_P256) failed");
  BCRYPT_KEY_HANDLE h = nullptr;
  if (NTSTATUS s = BCryptGenerateKeyPair(ecdsaP256().get(), &h, 256, 0); !ntSuccess(s))
    return statusError("BCryptGenerateKeyPair", s);
  const KeyHandle key(h);
  if (NTSTATUS s = BCryptFinalizeKeyPair(key.get(), 0); !ntSuccess(s)) return statusError("BCryptFinalizeKeyPair", s);
  auto parts = exportParts(key.get());
  if (!parts) return parts.error();
  return signingKey{pemText("EC PRIVATE KEY", sec1Der(parts.value())), spkiDer(parts.value())};
}

Result<std::string> signWithKey(std::string_view pem, std::string_view bytes) {
  if (!ecdsaP256()) return Error("BCryptOpenAlgorithmProvider(ECDSA_P256) failed");
  std::string der = pemBlock(pem, "EC PRIVATE KEY");
  if (der.empty()) der = pemBlock(pem, "PRIVATE KEY");
  const auto parts = readPrivateKeyDer(der);
  if (!parts) return Error("ECDSA P-256 개인 키가 아님");
  auto key = importParts(*parts);
  if (!key) return key.error();
  std::string digest = sha256Digest(bytes), raw(2 * kCoordinate, '\0');
  ULONG size = 0;
  if (NTSTATUS s = BCryptSignHash(key.value().get(), nullptr, reinterpret_cast<PUCHAR>(digest.data()),
                                  static_cast<ULONG>(digest.size()), reinterpret_cast<PUCHAR>(raw.data()),
                                  static_cast<ULONG>(raw.size()), &size, 0);
      !ntSuccess(s) || size != raw.size())
    return statusError("BCryptSignHash", s);
  return ecdsaSignatureDer(raw);
}

}  // namespace tavoro
