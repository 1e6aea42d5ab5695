#include <gtest/gtest.h>

#include <string>

#include "remote/manifest.h"

namespace tavoro {
namespace {

Manifest parsed(const std::string& members) {
  auto m = ParseManifest(R"({"minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"})" +
                         members + "}");
  EXPECT_TRUE(m) << m.error().text();
  return m ? m.value() : Manifest{};
}

TEST(ManifestMirrorsAndSerial, AreDecoded) {
  const Manifest m = parsed(R"(, "Serial": 12, "files": [{"path": "mods/a.jar", "url": "http://h/a.jar",
      "MIRRORS": ["http://m1/a.jar", "http://m2/a.jar"]}, {"path": "b.txt", "url": "http://h/b.txt"}])");
  EXPECT_EQ(m.Serial, 12);
  ASSERT_EQ(m.Files.size(), 2u);
  EXPECT_EQ(m.Files[0].Mirrors, (std::vector<std::string>{"http://m1/a.jar", "http://m2/a.jar"}));
  EXPECT_TRUE(m.Files[1].Mirrors.empty());
}

TEST(ManifestSignedRules, SerialAndPinnedFiles) {
  const std::string noSerial = "설치 정보가 잘못되었습니다(serial 이 없거나 1 보다 작음). 관리자에게 알려 주세요.";
  struct Case {
    const char* name;
    const char* members;
    const char* want;  // "" for accepted
  } cases[] = {
      {"serial and pinned files",
       R"(, "serial": 1, "files": [{"path": "a", "url": "u", "sha256": "aa"}, {"path": "b", "url": "u",
          "sha512": "bb", "sha1": "cc"}])",
       ""},
      {"no files at all", R"(, "serial": 3)", ""},
      {"no serial", R"(, "files": [{"path": "a", "url": "u", "sha256": "aa"}])", noSerial.c_str()},
      {"serial zero", R"(, "serial": 0)", noSerial.c_str()},
      {"negative serial", R"(, "serial": -4)", noSerial.c_str()},
      {"serial before the files", R"(, "files": [{"path": "a", "url": "u"}])", noSerial.c_str()},
      {"first file without digest", R"(, "serial": 2, "files": [{"path": "a", "url": "u"}])",
       "files[0]: sha256 또는 sha512 가 필요합니다"},
      {"second file with SHA-1 only",
       R"(, "serial": 2, "files": [{"path": "a", "url": "u", "sha512": "aa"}, {"path": "b", "url": "u",
          "sha1": "cc"}])",
       "files[1]: sha256 또는 sha512 가 필요합니다"},
      {"an entry for another loader counts too",
       R"(, "serial": 2, "files": [{"path": "a", "url": "u", "loader": "forge"}])",
       "files[0]: sha256 또는 sha512 가 필요합니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto ok = checkSignedRules(parsed(c.members));
    EXPECT_EQ(ok ? std::string() : ok.error().text(), c.want);
  }
}

}  // namespace
}  // namespace tavoro
