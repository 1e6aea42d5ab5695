#pragma once
// The operator's ECDSA P-256 key: made, kept as PEM, and used to sign manifests, through the platform's crypto
// library (OpenSSL elsewhere, BCrypt and crypt32 on Windows).

#include <string>
#include <string_view>

#include "base/result.h"

namespace tavoro {

/// A new key pair.
struct signingKey {
  std::string privatePem;  ///< the private key as PEM, a form OpenSSL reads
  std::string publicDer;   ///< the public key's DER SubjectPublicKeyInfo, what a build trusts
};

/// A fresh P-256 key pair, or the crypto library's error.
Result<signingKey> generateSigningKey();

/// The DER ECDSA signature over SHA-256 of `bytes` with the P-256 private key in `pem` (PKCS#8 "PRIVATE KEY" or
/// SEC1 "EC PRIVATE KEY"); fails when the PEM holds no such key.
Result<std::string> signWithKey(std::string_view pem, std::string_view bytes);

}  // namespace tavoro
