#include "pack/ec_der.h"

#include <gtest/gtest.h>

#include "pack/signing_key.h"
#include "remote/base64.h"
#include "remote/signature.h"

namespace tavoro {
namespace {

// A key made for this test alone: what `openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256` wrote (PKCS#8), and the public key
// `openssl pkey -pubout -outform DER | base64 -w0` gave for it.
const char* const kPkcs8Pem =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgZGBpwt1+BWtzKyU+\n"
    "1N7j+KgyOnpQvWKjMp9CqE7yYomhRANCAASlrz6roQ737+OD3TDhzrMPO90FJGIO\n"
    "uXm0BSloVXJR9dRMJbdMwrm2wYItRbHvIaDaeGga+jEhE7pWV7DUJBao\n"
    "-----END PRIVATE KEY-----\n";
const char* const kPublic =
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEpa8+q6EO9+/jg90w4c6zDzvdBSRiDrl5tAUpaFVyUfXUTCW3TMK5tsGCLUWx7yGg2nhoGvox"
    "IRO6Vlew1CQWqA==";

TEST(EcDer, ReadsPkcs8AndWritesSec1AndTheSameOpenSSLPublicKey) {
  const auto parts = readPrivateKeyDer(pemBlock(kPkcs8Pem, "PRIVATE KEY"));
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->d.size(), 32u);
  EXPECT_EQ(base64Encode(spkiDer(*parts)), kPublic);
  // The SEC1 form written here reads back, and signs as the platform's crypto library reads it.
  const std::string sec1 = sec1Der(*parts);
  const auto again = readPrivateKeyDer(sec1);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->d, parts->d);
  EXPECT_EQ(again->point, parts->point);
  const auto signature = signWithKey(pemText("EC PRIVATE KEY", sec1), "bytes");
  ASSERT_TRUE(signature) << signature.error().text();
  EXPECT_TRUE(verifyP256(base64Decode(kPublic).value(), "bytes", signature.value()));
}

TEST(EcDer, RefusesWhatIsNotAP256PrivateKey) {
  const auto parts = readPrivateKeyDer(pemBlock(kPkcs8Pem, "PRIVATE KEY")).value();
  std::string otherCurve = sec1Der(parts);
  otherCurve[otherCurve.find("\x03\x01\x07")] = '\x04';
  struct Case {
    const char* name;
    std::string der;
  } cases[] = {
      {"nothing", ""},
      {"a public key", spkiDer(parts)},
      {"another curve", otherCurve},
      {"bytes after the key", sec1Der(parts) + "x"},
      {"cut short", sec1Der(parts).substr(0, 50)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(readPrivateKeyDer(c.der));
  }
}

TEST(EcDer, SignatureIntegersAreMinimalAndNonNegative) {
  const std::string high(32, '\x80'), low = std::string(2, '\0') + std::string(30, '\x01');
  EXPECT_EQ(ecdsaSignatureDer(high + low),
            "\x30\x43\x02\x21" + std::string(1, '\0') + high + "\x02\x1e" + std::string(30, '\x01'));
  EXPECT_EQ(ecdsaSignatureDer("short"), "");
}

TEST(EcDer, PemRoundTrip) {
  const std::string der(100, '\x5a');
  const std::string pem = pemText("EC PRIVATE KEY", der);
  EXPECT_EQ(pem.find('\n'), std::string("-----BEGIN EC PRIVATE KEY-----").size());
  EXPECT_EQ(pemBlock(pem, "EC PRIVATE KEY"), der);
  EXPECT_EQ(pemBlock(pem, "PRIVATE KEY"), "");
  EXPECT_EQ(pemBlock("-----BEGIN PRIVATE KEY-----\n!!!!\n-----END PRIVATE KEY-----\n", "PRIVATE KEY"), "");
}

}  // namespace
}  // namespace tavoro
