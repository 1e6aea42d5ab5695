#include "pack/refresh.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "base/hash.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using nlohmann::json;
using test::TempDir;

const std::string kHead = R"("minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"})";

std::string sha512(const std::string& bytes) { return Hash{"sha512", ""}.sum(bytes).value(); }

struct refreshed {
  json doc;
  std::string text;
  std::vector<std::string> lines;
};

refreshed refresh(const TempDir& t, const std::vector<std::string>& mirrors = {}) {
  refreshed r;
  const auto done = refreshManifest({t.at("manifest.json"), t.at("files"), "http://h/pack/", mirrors},
                                    [&](const std::string& line) { r.lines.push_back(line); });
  EXPECT_TRUE(done) << done.error().text();
  r.text = test::readFile(t.at("manifest.json"));
  r.doc = json::parse(r.text, nullptr, false);
  return r;
}

TEST(Refresh, EntriesFromAFolderKeepingWhatTheOperatorWrote) {
  TempDir t;
  t.write("files/mods/a b.jar", "jar bytes");
  t.write("files/config/한글 설정.txt", "설정");
  t.write("files/top.txt", "");
  t.write("manifest.json", "{" + kHead + R"(, "serial": 4, "files": [
      {"Path": "mods/a b.jar", "url": "http://old/a.jar", "sha256": "stale", "SHA1": "stale", "size": 1,
       "overwrite": "once", "loader": "fabric", "key": "a", "comment": "mine"},
      {"path": "mods/gone.jar", "url": "http://h/pack/mods/gone.jar", "sha512": "00"},
      {"path": "mods/elsewhere.jar", "url": "https://cdn.example/elsewhere.jar", "sha512": "11"}]})");
  const refreshed r = refresh(t, {"http://m1/pack", "http://m2/x/"});
  ASSERT_TRUE(r.doc.is_object()) << r.text;
  EXPECT_EQ(r.doc["serial"], 5);
  EXPECT_EQ(r.text.rfind("{\n  \"files\": [\n    {\n      \"comment\": \"mine\",", 0), 0u) << r.text;

  const json want = json::parse(R"([
    {"comment": "mine", "key": "a", "loader": "fabric", "overwrite": "once", "path": "mods/a b.jar",
     "url": "http://h/pack/mods/a%20b.jar", "sha512": ")" + sha512("jar bytes") + R"(", "size": 9,
     "mirrors": ["http://m1/pack/mods/a%20b.jar", "http://m2/x/mods/a%20b.jar"]},
    {"path": "mods/elsewhere.jar", "url": "https://cdn.example/elsewhere.jar", "sha512": "11"},
    {"path": "config/한글 설정.txt", "url": "http://h/pack/config/%ED%95%9C%EA%B8%80%20%EC%84%A4%EC%A0%95.txt",
     "sha512": ")" + sha512("설정") + R"(", "size": 6,
     "mirrors": ["http://m1/pack/config/%ED%95%9C%EA%B8%80%20%EC%84%A4%EC%A0%95.txt",
                 "http://m2/x/config/%ED%95%9C%EA%B8%80%20%EC%84%A4%EC%A0%95.txt"]},
    {"path": "top.txt", "url": "http://h/pack/top.txt", "sha512": ")" + sha512("") + R"(", "size": 0,
     "mirrors": ["http://m1/pack/top.txt", "http://m2/x/top.txt"]}])");
  EXPECT_EQ(r.doc["files"], want) << r.doc["files"].dump(2);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"  갱신 mods/a b.jar", "  삭제 mods/gone.jar",
                                               "  추가 config/한글 설정.txt", "  추가 top.txt",
                                               "파일 3개, serial 5: " + t.at("manifest.json")}));
}

TEST(Refresh, AFirstSerialAndNoMirrorsTheManifestItselfLeftOut) {
  TempDir t;
  t.write("files/a.txt", "a");
  t.write("files/manifest.json", "{" + kHead + R"(, "files": [{"path": "a.txt", "url": "http://h/pack/a.txt",
      "mirrors": ["http://old/a.txt"]}]})");
  t.write("files/manifest.json.sig", "old signature");
  const auto done = refreshManifest({t.at("files/manifest.json"), t.at("files"), "http://h/pack", {}},
                                    [](const std::string&) {});
  ASSERT_TRUE(done) << done.error().text();
  const json doc = json::parse(test::readFile(t.at("files/manifest.json")));
  EXPECT_EQ(doc["serial"], 1);
  EXPECT_EQ(doc["files"], json::parse(R"([{"path": "a.txt", "url": "http://h/pack/a.txt", "sha512": ")" +
                                      sha512("a") + R"(", "size": 1}])"));
}

TEST(Refresh, FailsWithoutChangingTheManifest) {
  struct Case {
    const char* name;
    std::string manifest;
    bool folder;
    std::string want;
  } cases[] = {
      {"no folder", "{" + kHead + "}", false, "폴더가 없습니다: "},
      {"not an object", "[1]", true, "JSON 객체가 아닙니다"},
      {"serial of text", "{" + kHead + R"(, "serial": "4"})", true, "serial 이 0 이상의 정수가 아닙니다"},
      {"files not a list", "{" + kHead + R"(, "files": {}})", true, "files 가 목록이 아닙니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    if (c.folder) t.write("files/a.txt", "a");
    const std::string manifest = t.write("manifest.json", c.manifest);
    const auto done = refreshManifest({manifest, t.at("files"), "http://h/", {}}, [](const std::string&) {});
    ASSERT_FALSE(done);
    EXPECT_NE(done.error().text().find(c.want), std::string::npos) << done.error().text();
    EXPECT_EQ(test::readFile(manifest), c.manifest);
  }
}

TEST(Refresh, AManifestTheParserRefusesIsReported) {
  TempDir t;
  t.write("files/a.txt", "a");
  const std::string manifest = t.write("manifest.json", R"({"loader": {"type": "fabric"}})");
  const auto done = refreshManifest({manifest, t.at("files"), "http://h/", {}}, [](const std::string&) {});
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().text(), manifest + " 을 다시 읽지 못했습니다: 설치 정보가 잘못되었습니다(게임 버전 없음). 관리자에게 알려 주세요.");
}

}  // namespace
}  // namespace tavoro
