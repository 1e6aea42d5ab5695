// The operator's key with CNG: BCrypt makes keys and signs, crypt32 writes and reads their DER forms.

#include <algorithm>

#include "pack/signing_key.h"
#include "remote/base64.h"
#include "remote/cng_windows.h"
#include "remote/signature.h"

namespace tavoro {
namespace {

constexpr ULONG kCoordinate = 32;  // bytes of a P-256 coordinate, of the private value, of r and of s

const AlgorithmHandle& ecdsaP256() {
  static const AlgorithmHandle provider = [] {
    BCRYPT_ALG_HANDLE h = nullptr;
    return AlgorithmHandle(ntSuccess(BCryptOpenAlgorithmProvider(&h, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0)) ? h
                                                                                                            : nullptr);
  }();
  return provider;
}

Error statusError(const char* api, NTSTATUS status) {
  return Error(windowsErrorText(api, static_cast<unsigned long>(status)));
}

// BCrypt's private blob: the header, then X, Y and the private value d, each big-endian.
struct keyParts {
  std::string point;  // 04 || X || Y, the uncompressed public point
  std::string d;
};

std::string reversed(std::string bytes) {
  std::reverse(bytes.begin(), bytes.end());
  return bytes;
}

std::string pemOf(const char* label, std::string_view der) {
  const std::string text = base64Encode(der);
  std::string pem = std::string("-----BEGIN ") + label + "-----\n";
  for (std::size_t i = 0; i < text.size(); i += 64) pem += text.substr(i, 64) + "\n";
  return pem + "-----END " + label + "-----\n";
}

// The DER between the first BEGIN line of `label` and its END line, or "".
std::string pemBody(std::string_view pem, std::string_view label) {
  const std::string begin = "-----BEGIN " + std::string(label) + "-----", end = "-----END " + std::string(label);
  const std::size_t from = pem.find(begin), to = pem.find(end);
  if (from == std::string_view::npos || to == std::string_view::npos || to < from) return {};
  std::string text;
  for (char c : pem.substr(from + begin.size(), to - from - begin.size()))
    if (c != '\r' && c != '\n' && c != ' ') text += c;
  return base64Decode(text).value_or("");
}

std::string encodedCurve() {
  LPCSTR oid = szOID_ECC_CURVE_P256;
  return cryptEncode(X509_OBJECT_IDENTIFIER, &oid);
}

Result<std::string> sec1Der(keyParts parts) {
  CRYPT_ECC_PRIVATE_KEY_INFO info{};
  info.dwVersion = CRYPT_ECC_PRIVATE_KEY_INFO_v1;
  info.PrivateKey = blobOf<CRYPT_DER_BLOB>(parts.d);
  info.szCurveOid = const_cast<LPSTR>(szOID_ECC_CURVE_P256);
  info.PublicKey = blobOf<CRYPT_BIT_BLOB>(parts.point);
  std::string der = cryptEncode(X509_ECC_PRIVATE_KEY, &info);
  if (der.empty()) return Error(lastErrorText("CryptEncodeObjectEx(X509_ECC_PRIVATE_KEY)"));
  return der;
}

Result<std::string> spkiDer(keyParts parts) {
  std::string curve = encodedCurve();
  CERT_PUBLIC_KEY_INFO info{};
  info.Algorithm.pszObjId = const_cast<LPSTR>(szOID_ECC_PUBLIC_KEY);
  info.Algorithm.Parameters = blobOf<CRYPT_OBJID_BLOB>(curve);
  info.PublicKey = blobOf<CRYPT_BIT_BLOB>(parts.point);
  std::string der = curve.empty() ? std::string() : cryptEncode(X509_PUBLIC_KEY_INFO, &info);
  if (der.empty()) return Error(lastErrorText("CryptEncodeObjectEx(X509_PUBLIC_KEY_INFO)"));
  return der;
}

Result<keyParts> exportParts(BCRYPT_KEY_HANDLE key) {
  std::string blob(sizeof(BCRYPT_ECCKEY_BLOB) + 3 * kCoordinate, '\0');
  ULONG size = 0;
  if (NTSTATUS s = BCryptExportKey(key, nullptr, BCRYPT_ECCPRIVATE_BLOB, reinterpret_cast<PUCHAR>(blob.data()),
                                   static_cast<ULONG>(blob.size()), &size, 0);
      !ntSuccess(s))
    return statusError("BCryptExportKey", s);
  const std::string values = blob.substr(sizeof(BCRYPT_ECCKEY_BLOB));
  return keyParts{"\x04" + values.substr(0, 2 * kCoordinate), values.substr(2 * kCoordinate)};
}

// The SEC1 key inside `pem`: as it stands ("EC PRIVATE KEY") or wrapped in PKCS#8 ("PRIVATE KEY").
Result<keyParts> readPem(std::string_view pem) {
  std::string sec1 = pemBody(pem, "EC PRIVATE KEY");
  if (sec1.empty()) {
    auto pkcs8 = cryptDecode<CRYPT_PRIVATE_KEY_INFO>(PKCS_PRIVATE_KEY_INFO, pemBody(pem, "PRIVATE KEY"));
    if (!pkcs8) return Error("키 파일에 EC 개인 키가 없습니다");
    if (std::string_view(pkcs8->Algorithm.pszObjId) != szOID_ECC_PUBLIC_KEY ||
        blobBytes(pkcs8->Algorithm.Parameters) != encodedCurve())
      return Error("ECDSA P-256 키가 아님");
    sec1 = blobBytes(pkcs8->PrivateKey);
  }
  auto info = cryptDecode<CRYPT_ECC_PRIVATE_KEY_INFO>(X509_ECC_PRIVATE_KEY, sec1);
  if (!info) return Error(lastErrorText("CryptDecodeObjectEx(X509_ECC_PRIVATE_KEY)"));
  if (info->szCurveOid && std::string_view(info->szCurveOid) != szOID_ECC_CURVE_P256)
    return Error("ECDSA P-256 키가 아님");
  keyParts parts{blobBytes(info->PublicKey), blobBytes(info->PrivateKey)};
  if (parts.point.size() != 1 + 2 * kCoordinate || parts.point[0] != '\x04' || parts.d.size() > kCoordinate)
    return Error("키 파일의 EC 개인 키에 공개 키가 없거나 P-256 키가 아님");
  parts.d.insert(0, kCoordinate - parts.d.size(), '\0');
  return parts;
}

Result<KeyHandle> importPrivate(const keyParts& parts) {
  BCRYPT_ECCKEY_BLOB header{BCRYPT_ECDSA_PRIVATE_P256_MAGIC, kCoordinate};
  std::string blob(reinterpret_cast<const char*>(&header), sizeof header);
  blob += parts.point.substr(1) + parts.d;
  BCRYPT_KEY_HANDLE key = nullptr;
  if (NTSTATUS s = BCryptImportKeyPair(ecdsaP256().get(), nullptr, BCRYPT_ECCPRIVATE_BLOB, &key,
                                       reinterpret_cast<PUCHAR>(blob.data()), static_cast<ULONG>(blob.size()), 0);
      !ntSuccess(s))
    return statusError("BCryptImportKeyPair", s);
  return KeyHandle(key);
}

// BCrypt's r || s, big-endian, as the DER that OpenSSL writes: crypt32 takes both little-endian.
Result<std::string> derSignature(const std::string& raw) {
  std::string r = reversed(raw.substr(0, kCoordinate)), s = reversed(raw.substr(kCoordinate));
  CERT_ECC_SIGNATURE sig{blobOf<CRYPT_UINT_BLOB>(r), blobOf<CRYPT_UINT_BLOB>(s)};
  std::string der = cryptEncode(X509_ECC_SIGNATURE, &sig);
  if (der.empty()) return Error(lastErrorText("CryptEncodeObjectEx(X509_ECC_SIGNATURE)"));
  return der;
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
  auto sec1 = sec1Der(parts.value());
  auto spki = spkiDer(parts.value());
  if (!sec1) return sec1.error();
  if (!spki) return spki.error();
  return signingKey{pemOf("EC PRIVATE KEY", sec1.value()), spki.value()};
}

Result<std::string> signWithKey(std::string_view pem, std::string_view bytes) {
  if (!ecdsaP256()) return Error("BCryptOpenAlgorithmProvider(ECDSA_P256) failed");
  auto parts = readPem(pem);
  if (!parts) return parts.error();
  auto key = importPrivate(parts.value());
  if (!key) return key.error();
  std::string digest = sha256Digest(bytes), raw(2 * kCoordinate, '\0');
  ULONG size = 0;
  if (NTSTATUS s = BCryptSignHash(key.value().get(), nullptr, reinterpret_cast<PUCHAR>(digest.data()),
                                  static_cast<ULONG>(digest.size()), reinterpret_cast<PUCHAR>(raw.data()),
                                  static_cast<ULONG>(raw.size()), &size, 0);
      !ntSuccess(s) || size != raw.size())
    return statusError("BCryptSignHash", s);
  return derSignature(raw);
}

}  // namespace tavoro
