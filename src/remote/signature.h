#pragma once
// Manifest signatures: DER ECDSA signatures over the SHA-256 of the exact bytes, checked against the ECDSA P-256
// public keys a build trusts, through the platform's crypto library (OpenSSL elsewhere, BCrypt on Windows).

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tavoro {

/// The DER SubjectPublicKeyInfo of each key in a comma-separated list of base64 texts (blanks around an item
/// ignored, empty items skipped); fails naming the first item that is not base64 or not an ECDSA P-256 key.
Result<std::vector<std::string>> parseTrustedKeys(std::string_view list);

/// True when any of `keys` (DER SubjectPublicKeyInfo) verifies the DER ECDSA `signature` over SHA-256 of
/// `bytes`; every failure (a malformed signature, a key that can't be used) is false.
bool signedByAny(const std::vector<std::string>& keys, std::string_view bytes, std::string_view signature);

/// The 32 bytes of the SHA-256 of `bytes`, the digest an ECDSA signature covers; "" when the crypto library failed.
std::string sha256Digest(std::string_view bytes);

/// Platform part: succeeds when `spkiDer` is an ECDSA public key on the curve P-256, else fails with the reason.
Result<void> checkP256Key(std::string_view spkiDer);

/// Platform part: true when the P-256 key `spkiDer` verifies the DER `signature` over SHA-256 of `bytes`.
bool verifyP256(std::string_view spkiDer, std::string_view bytes, std::string_view signature);

}  // namespace tavoro
