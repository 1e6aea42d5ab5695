#include "pack/keygen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/paths.h"
#include "base/strutil.h"
#include "remote/signature.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using test::TempDir;

const std::string kHead = R"({"minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"})";

struct madeKey {
  std::string file;
  std::vector<std::string> trusted;
};

madeKey makeKey(const std::string& dir) {
  std::vector<std::string> lines;
  const auto made = keygen(dir, [&](const std::string& line) { lines.push_back(line); });
  EXPECT_TRUE(made) << made.error().text();
  EXPECT_FALSE(lines.empty());
  const std::string prefix = "TAVORO_MANIFEST_KEYS=";
  EXPECT_TRUE(!lines.empty() && startsWith(lines.back(), prefix));
  auto keys = parseTrustedKeys(lines.empty() ? "" : lines.back().substr(prefix.size()));
  EXPECT_TRUE(keys) << keys.error().text();
  return {joinPath({dir, kKeyFileName}), keys ? keys.value() : std::vector<std::string>{}};
}

TEST(Keygen, MakesAKeyThatSignsWhatTheBuildSettingTrusts) {
  TempDir t;
  const madeKey key = makeKey(t.at("새 폴더/keys"));
  ASSERT_EQ(key.trusted.size(), 1u);
  const std::string manifest = t.write("manifest.json", kHead + R"(, "serial": 3, "files": [{"path": "a.txt",
      "url": "http://h/a.txt", "sha256": "aa"}]})");
  const auto signedOk = signManifest(manifest, key.file, [](const std::string&) {});
  ASSERT_TRUE(signedOk) << signedOk.error().text();
  const std::string signature = test::readFile(manifest + ".sig");
  EXPECT_TRUE(signedByAny(key.trusted, test::readFile(manifest), signature));
  EXPECT_FALSE(signedByAny(key.trusted, test::readFile(manifest) + "\n", signature));
#ifndef _WIN32
  const auto perms = std::filesystem::status(fsPath(key.file)).permissions();
  EXPECT_EQ(perms, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
}

TEST(Keygen, NeverReplacesAnExistingKey) {
  TempDir t;
  const std::string existing = t.write(std::string("keys/") + kKeyFileName, "the operator's key");
  std::vector<std::string> lines;
  const auto made = keygen(t.at("keys"), [&](const std::string& line) { lines.push_back(line); });
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error().text(), "키 파일이 이미 있어 그대로 둡니다: " + existing);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(test::readFile(existing), "the operator's key");
}

TEST(Sign, RefusesWhatABuildWithKeysWouldRefuse) {
  TempDir t;
  const madeKey key = makeKey(t.at("keys"));
  struct Case {
    const char* name;
    std::string doc;
    std::string want;
  } cases[] = {
      {"no serial", kHead + "}", "설치 정보가 잘못되었습니다(serial 이 없거나 1 보다 작음). 관리자에게 알려 주세요."},
      {"SHA-1 only", kHead + R"(, "serial": 2, "files": [{"path": "a", "url": "u", "sha1": "cc"}]})",
       "files[0]: sha256 또는 sha512 가 필요합니다"},
      {"invalid for any build", R"({"serial": 2})",
       "설치 정보가 잘못되었습니다(게임 버전 없음). 관리자에게 알려 주세요."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string manifest = t.write("manifest.json", c.doc);
    const auto done = signManifest(manifest, key.file, [](const std::string&) {});
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().text(), c.want);
    EXPECT_FALSE(test::pathExists(manifest + ".sig"));
  }
}

TEST(Sign, RefusesAKeyFileWithoutAKey) {
  TempDir t;
  const std::string manifest = t.write("manifest.json", kHead + R"(, "serial": 1})");
  const std::string keyFile = t.write("not-a-key.pem", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
  EXPECT_FALSE(signManifest(manifest, keyFile, [](const std::string&) {}));
  EXPECT_FALSE(test::pathExists(manifest + ".sig"));
}

}  // namespace
}  // namespace tavoro
