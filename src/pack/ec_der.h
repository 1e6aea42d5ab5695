#pragma once
// The DER and PEM forms of a P-256 key and signature where the Windows build has no encoder for them (wine's
// crypt32 encodes neither EC private keys nor ECDSA signatures, and decodes no private keys). Structure only:
// every value comes from, and goes to, the platform's crypto library.

#include <optional>
#include <string>
#include <string_view>

namespace tavoro {

/// The two values of a P-256 private key.
struct ecKeyParts {
  std::string d;      ///< the private value, 32 bytes big-endian
  std::string point;  ///< the public point uncompressed: 04, X and Y, 65 bytes
};

/// SEC1 ECPrivateKey DER of the key, naming the curve, with its public point.
std::string sec1Der(const ecKeyParts& key);

/// SubjectPublicKeyInfo DER of the key's public point.
std::string spkiDer(const ecKeyParts& key);

/// The values of a P-256 private key given as SEC1 ECPrivateKey DER, or as PKCS#8 PrivateKeyInfo wrapping one;
/// nullopt for any other key or a key without its public point.
std::optional<ecKeyParts> readPrivateKeyDer(std::string_view der);

/// The DER ECDSA-Sig-Value of a raw signature r || s (32 bytes each, big-endian); "" when raw is not 64 bytes.
std::string ecdsaSignatureDer(std::string_view raw);

/// The PEM text of `der` under `label` ("EC PRIVATE KEY"), in lines of 64 characters.
std::string pemText(std::string_view label, std::string_view der);

/// The DER of the first block labelled `label` in `pem`; "" when there is none or it is not base64.
std::string pemBlock(std::string_view pem, std::string_view label);

}  // namespace tavoro
