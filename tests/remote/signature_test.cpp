#include "remote/signature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "remote/base64.h"

namespace tavoro {
namespace {

// Two P-256 key pairs made with `openssl genpkey`, and what `openssl dgst -sha256 -sign` wrote for kMessage with
// each. The second signature's s has the zero byte DER puts before a high bit.
const char* const kKeyA =
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEpa8+q6EO9+/jg90w4c6zDzvdBSRiDrl5tAUpaFVyUfXUTCW3TMK5tsGCLUWx7yGg2nhoGvox"
    "IRO6Vlew1CQWqA==";
const char* const kKeyB =
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEsCwX51u3kTw6+Syn22cT7ZU219kKlahtVo4ve+63CCe/7mX/6lCH32AA+fc+AB0xQQHxLqSj"
    "HJj7s3UQ2+dxgQ==";
const char* const kSignedByA =
    "MEQCIFnqDr5C4Xp1PkS2o3ryK1HPOLVj1+YeGymJPaTHl1aSAiBSjucd5zx3tcIL5/tN4+9lT6IXbmKRmh9AyhtNj4FYSw==";
const char* const kSignedByB =
    "MEUCIC247lQOoXou+82Ed9zp2K3xTp7B9ZVsg3kJy60llP9HAiEAwwg4u2wAu+Lec1q0eCi1dKwwPT6pq6Js2N/elDYACLU=";
const std::string kMessage = "{\"serial\": 7}\n";
// Keys of other kinds: P-384 and RSA.
const char* const kKeyP384 =
    "MHYwEAYHKoZIzj0CAQYFK4EEACIDYgAEg4o4kZfKlTnNL6FASaTfC1U6pq8ApcAly5oEPbFHdWTNLU5xUn3ctNDlh6LxOXSu2EZc405RvFeS"
    "F2Q792bFh2KharA8MFMwCly7D+VwbmdugUI+yuEc9/xqKmBMarUQ";
const char* const kKeyRSA =
    "MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQDPFxh/ebBKmgbqxCNaIzaoWyDWRJBYeaYcZ0MT6na85qpnjKTn7AKgRItiYeUeSBxgVRq9"
    "/q3TxrTqTBeXUdSXF3Lway6eIPgFWLFJaYxKuPFTKS79ZpYHOBpvqe542wONbyhDF4De4TWpURhA/ldYGtg1BbYso1QRlJcR2c8OuQIDAQAB";

std::string der(const char* base64) { return base64Decode(base64).value(); }

TEST(Signature, VerifiesOnlyATrustedKeysSignatureOfTheExactBytes) {
  const auto keys = parseTrustedKeys(std::string(kKeyA));
  ASSERT_TRUE(keys) << keys.error().text();
  std::string changed = kMessage;
  changed[3] ^= 1;
  std::string cutSignature = der(kSignedByA);
  cutSignature.pop_back();
  struct Case {
    const char* name;
    std::string bytes;
    std::string signature;
    bool valid;
  } cases[] = {
      {"valid", kMessage, der(kSignedByA), true},
      {"one byte changed", changed, der(kSignedByA), false},
      {"one byte more", kMessage + " ", der(kSignedByA), false},
      {"another key's signature", kMessage, der(kSignedByB), false},
      {"empty signature", kMessage, "", false},
      {"base64 text instead of DER", kMessage, kSignedByA, false},
      {"signature cut short", kMessage, cutSignature, false},
      {"signature with a byte after it", kMessage, der(kSignedByA) + '\0', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(signedByAny(keys.value(), c.bytes, c.signature), c.valid);
  }
}

TEST(Signature, AnyOfSeveralKeysWillDo) {
  const auto keys = parseTrustedKeys(std::string(" ") + kKeyA + " ,, " + kKeyB + ",");
  ASSERT_TRUE(keys) << keys.error().text();
  ASSERT_EQ(keys.value().size(), 2u);
  EXPECT_TRUE(signedByAny(keys.value(), kMessage, der(kSignedByA)));
  EXPECT_TRUE(signedByAny(keys.value(), kMessage, der(kSignedByB)));
  EXPECT_FALSE(signedByAny({}, kMessage, der(kSignedByA)));
}

TEST(Signature, KeysThatAreNotP256AreRefused) {
  struct Case {
    const char* name;
    std::string list;
    const char* want;
  } cases[] = {
      {"P-384", kKeyP384, "TAVORO_MANIFEST_KEYS 의 1번째 키를 쓸 수 없습니다 (ECDSA P-256 키가 아님)"},
      {"RSA after a good key", std::string(kKeyA) + "," + kKeyRSA,
       "TAVORO_MANIFEST_KEYS 의 2번째 키를 쓸 수 없습니다 (ECDSA P-256 키가 아님)"},
      {"not base64", "MFkw EwYH", "TAVORO_MANIFEST_KEYS 의 1번째 키를 읽지 못했습니다(base64 가 아님)"},
      {"base64 of no key", "aGVsbG8=", "TAVORO_MANIFEST_KEYS 의 1번째 키를 쓸 수 없습니다 (공개 키가 아님)"},
      {"key with bytes after it", base64Encode(der(kKeyA) + "x"),
       "TAVORO_MANIFEST_KEYS 의 1번째 키를 쓸 수 없습니다 (공개 키가 아님)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto keys = parseTrustedKeys(c.list);
    ASSERT_FALSE(keys);
    EXPECT_EQ(keys.error().text(), c.want);
  }
}

TEST(Signature, NoKeysIsAnEmptyList) {
  const auto keys = parseTrustedKeys(" , ");
  ASSERT_TRUE(keys);
  EXPECT_TRUE(keys.value().empty());
}

TEST(Base64, RoundTripsAndRefusesWhatIsNotPaddedBase64) {
  for (const std::string& bytes : std::vector<std::string>{"", "f", "fo", "foo", "foob", std::string("\0\xff\x10", 3)}) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
  }
  EXPECT_EQ(base64Encode("foob"), "Zm9vYg==");
  for (const char* bad : {"Zm9vYg=", "Zm9vYg", "Zm=vYg==", "Zm9v\nYg==", "Zm9vY===", "Zm9vYg==Zm9v", "Zm9-"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(base64Decode(bad));
  }
}

}  // namespace
}  // namespace tavoro
