#include "remote/manifest_fetch.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/build_settings.h"
#include "loopback_server.h"
#include "pack/signing_key.h"
#include "remote/base64.h"
#include "remote/httpx.h"
#include "remote/retry.h"

namespace tavoro {
namespace {

using test::LoopbackServer;

constexpr const char* kUnreadable = "설치 서버의 응답을 읽지 못했습니다.\n잠시 후 다시 실행해 주세요.";
constexpr const char* kWebPage =
    "설치 정보 대신 다른 웹 페이지를 받았습니다.\n공용 와이파이나 PC방이라면 인터넷 로그인 페이지가 떠 있는지 확인해 주세요.";

std::string manifestText(int serial) {
  return R"({"minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"}, "serial": )" +
         std::to_string(serial) + R"(, "files": [{"path": "mods/a.jar", "url": "http://127.0.0.1:9/a.jar",
         "sha256": "00"}]})";
}

class SignedFetch : public testing::Test {
 protected:
  void SetUp() override { setRetryWaitScale(0.001); }
  void TearDown() override { setRetryWaitScale(retryWaitScale); }

  static std::string sign(const signingKey& key, const std::string& bytes) {
    auto sig = signWithKey(key.privatePem, bytes);
    EXPECT_TRUE(sig) << sig.error().text();
    return sig ? sig.value() : "";
  }
  // The address of a manifest served at /<dir>/manifest.json, its signature beside it unless `sig` is none.
  std::string publish(const std::string& dir, const std::string& body, const std::optional<std::string>& sig) {
    server.serve("/" + dir + "/manifest.json", body);
    if (sig) server.serve("/" + dir + "/manifest.json.sig", *sig);
    return server.url("/" + dir + "/manifest.json");
  }
  std::vector<std::string> requestedPaths() const {
    std::vector<std::string> paths;
    for (const auto& r : server.requests()) paths.push_back(r.path);
    return paths;
  }

  LoopbackServer server;
  const signingKey trusted = generateSigningKey().value();
  const signingKey other = generateSigningKey().value();
};

TEST_F(SignedFetch, OnlyABodyATrustedKeySignedIsParsed) {
  const std::string body = manifestText(5);
  const std::string good = sign(trusted, body);
  std::string changed = body;
  changed[changed.find("1.21.1")] = '2';
  struct Case {
    const char* name;
    std::string body;
    std::optional<std::string> sig;  // none: the .sig answers 404
    const char* want;                // "" when the manifest is taken
  } cases[] = {
      {"valid", body, good, ""},
      {"one byte changed", changed, good, kBadSignatureText},
      {"no .sig", body, std::nullopt, kBadSignatureText},
      {"another key's signature", body, sign(other, body), kBadSignatureText},
      {"empty .sig", body, std::string(), kBadSignatureText},
      {"base64 text instead of DER", body, base64Encode(good), kBadSignatureText},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = "c" + std::to_string(n++);
    const std::size_t before = server.requests().size();
    auto m = fetchValidManifestFrom({publish(dir, c.body, c.sig)}, {trusted.publicDer}, [](const std::string&) {});
    EXPECT_EQ(m ? std::string() : m.error().text(), c.want);
    if (m) {
      EXPECT_EQ(m.value().Serial, 5);
    }
    const auto paths = requestedPaths();
    // Nothing but the manifest and its signature, whatever the outcome.
    EXPECT_EQ(std::vector<std::string>(paths.begin() + static_cast<long>(before), paths.end()),
              (std::vector<std::string>{"/" + dir + "/manifest.json", "/" + dir + "/manifest.json.sig"}));
  }
}

TEST_F(SignedFetch, ABadFirstAddressFallsBackToAGoodOne) {
  const std::string body = manifestText(7);
  const std::string bad = publish("bad", body, sign(other, body));
  const std::string good = publish("good", body, sign(trusted, body));
  std::vector<std::string> lines;
  auto m = fetchValidManifestFrom({bad, good}, {trusted.publicDer},
                                  [&](const std::string& l) { lines.push_back(l); });
  ASSERT_TRUE(m) << m.error().text();
  EXPECT_EQ(m.value().Serial, 7);
  EXPECT_EQ(lines[1], "설치 정보를 받지 못했습니다(" + bad + "): 서명이 맞지 않습니다 (" + bad + ".sig)");
}

TEST_F(SignedFetch, EitherOfTwoKeysIsTrusted) {
  const std::string body = manifestText(3);
  auto m = fetchValidManifestFrom({publish("two", body, sign(other, body))}, {trusted.publicDer, other.publicDer},
                                  [](const std::string&) {});
  EXPECT_TRUE(m) << m.error().text();
}

TEST_F(SignedFetch, TheManifestsOwnAnswerIsJudgedFirstAndTextsRankAsTheyCameFar) {
  const std::string body = manifestText(5);
  const std::string unsignedRules = R"({"minecraft": "1.21.1", "loader": {"type": "fabric", "version": "1"}})";
  server.serve("/page/manifest.json", "<html>login</html>");
  server.serve("/page/manifest.json.sig", sign(trusted, "<html>login</html>"));
  server.serve("/busy/manifest.json", body);
  server.serve("/busy/manifest.json.sig", "", 503);
  const std::string page = server.url("/page/manifest.json"), busy = server.url("/busy/manifest.json");
  const std::string wrong = publish("wrong", body, sign(other, body));
  const std::string noSerial = publish("rules", unsignedRules, sign(trusted, unsignedRules));
  struct Case {
    const char* name;
    std::vector<std::string> urls;
    std::string want;
  } cases[] = {
      {"a web page keeps its text, its .sig unasked", {page}, kWebPage},
      {"a .sig that could not be fetched", {busy}, kUnreadable},
      {"the signature ranks above the web page and the unreadable", {page, wrong, busy}, kBadSignatureText},
      {"a signed document the signed rules refuse ranks above the signature", {wrong, noSerial},
       "설치 정보가 잘못되었습니다(serial 이 없거나 1 보다 작음). 관리자에게 알려 주세요."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = fetchValidManifestFrom(c.urls, {trusted.publicDer}, [](const std::string&) {});
    EXPECT_EQ(m ? std::string() : m.error().text(), c.want);
  }
  for (const auto& r : server.requests()) EXPECT_NE(r.path, "/page/manifest.json.sig");
}

TEST_F(SignedFetch, WithoutKeysNoSignatureIsAsked) {
  const std::string url = publish("plain", R"({"minecraft": "1.21.1", "loader": {"type": "fabric", "version": "1"}})",
                                  std::nullopt);
  auto m = fetchValidManifestFrom({url}, {}, [](const std::string&) {});
  EXPECT_TRUE(m) << m.error().text();
  EXPECT_EQ(requestedPaths(), std::vector<std::string>{"/plain/manifest.json"});
}

}  // namespace
}  // namespace tavoro
