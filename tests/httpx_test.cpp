#include "httpx.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "loopback_server.h"
#include "paths.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using test::LoopbackServer;
using test::Reply;
using test::Request;

std::string gzip(const std::string& data) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, data.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

Reply redirectTo(const std::string& location) {
  Reply r;
  r.status = 302;
  r.headers = {{"Location", location}};
  return r;
}

class HttpTest : public testing::Test {
 protected:
  void TearDown() override { setHttpTimeLimit(std::chrono::seconds(300)); }
  LoopbackServer server;
};

TEST_F(HttpTest, GetsTheBodyWithOurUserAgent) {
  server.serve("/manifest.json", "{\"minecraft\":\"1.21.1\"}");
  auto body = httpGet(server.url("/manifest.json"));
  ASSERT_TRUE(body) << body.error().text();
  EXPECT_EQ(body.value(), "{\"minecraft\":\"1.21.1\"}");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].headers.at("user-agent"), "TavoroInstaller/1.0");
}

TEST_F(HttpTest, EveryStatusButTwoHundredIsAnError) {
  for (int status : {204, 304, 404, 500}) {
    SCOPED_TRACE(status);
    server.serve("/s", "body", status);
    auto body = httpGet(server.url("/s?x=1"));
    ASSERT_FALSE(body);
    EXPECT_EQ(body.error().text(), "HTTP " + std::to_string(status) + " (" + server.url("/s?x=1") + ")");
  }
}

TEST_F(HttpTest, FollowsRedirectsUpToTen) {
  for (int i = 0; i < 12; ++i)
    server.route("/hop" + std::to_string(i),
                 [this, i](const Request&) { return redirectTo(server.url("/hop" + std::to_string(i + 1))); });
  server.serve("/hop12", "arrived");
  EXPECT_EQ(httpGet(server.url("/hop9")).value(), "arrived");  // three redirects, then 200
  EXPECT_FALSE(httpGet(server.url("/hop0")));                  // twelve in a row is too many
}

TEST_F(HttpTest, OnlyWebAddressesAreFetched) {
  test::TempDir dir;
  const std::string secret = dir.write("secret.txt", "local file");
  EXPECT_FALSE(httpGet("file://" + secret));
  server.route("/to-file", [&](const Request&) { return redirectTo("file://" + secret); });
  EXPECT_FALSE(httpGet(server.url("/to-file")));
}

TEST_F(HttpTest, DecodesGzip) {
  const std::string text(5000, 'z');
  server.route("/gz", [&](const Request&) {
    Reply r;
    r.headers = {{"Content-Encoding", "gzip"}};
    r.body = gzip(text);
    return r;
  });
  EXPECT_EQ(httpGet(server.url("/gz")).value(), text);
}

TEST_F(HttpTest, TheTimeLimitCoversASlowBody) {
  server.route("/slow", [](const Request&) {
    Reply r;
    r.body = std::string(40, 'x');
    r.chunkSize = 4;
    r.chunkDelay = std::chrono::milliseconds(100);  // four seconds in all
    return r;
  });
  setHttpTimeLimit(std::chrono::milliseconds(500));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(httpGet(server.url("/slow")));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(ManifestURLs, PrimaryFirstThenFallbacksOnceEach) {
  using V = std::vector<std::string>;
  EXPECT_EQ(manifestURLs("p", ""), V{"p"});
  EXPECT_EQ(manifestURLs("p", " a , , b"), (V{"p", "a", "b"}));
  EXPECT_EQ(manifestURLs("a", "a, b ,a,b"), (V{"a", "b"}));
  EXPECT_EQ(manifestURLs("", ",,"), V{""});
}

TEST_F(HttpTest, FetchManifestTriesTheNextURLAndLogsEachAttempt) {
  server.serve("/manifest.json", "{}");
  const std::string dead = "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/manifest.json";
  const std::string missing = server.url("/gone.json");
  std::vector<std::string> lines;
  auto body = fetchManifestFrom({dead, missing, server.url("/manifest.json"), server.url("/unused.json")},
                                [&](const std::string& l) { lines.push_back(l); });
  ASSERT_TRUE(body);
  EXPECT_EQ(body.value(), "{}");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "설치 정보 받는 중: " + dead);
  EXPECT_EQ(lines[1].rfind("설치 정보를 받지 못했습니다(" + dead + "): ", 0), 0u);
  EXPECT_EQ(lines[3], "설치 정보를 받지 못했습니다(" + missing + "): HTTP 404 (" + missing + ")");
  EXPECT_EQ(lines[4], "설치 정보 받는 중: " + server.url("/manifest.json"));

  lines.clear();
  auto none = fetchManifestFrom({dead, missing}, [&](const std::string& l) { lines.push_back(l); });
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().text(), "HTTP 404 (" + missing + ")");  // the last error
  EXPECT_EQ(lines.size(), 4u);
}

class DownloadTest : public HttpTest {
 protected:
  void SetUp() override { server.serve("/a.jar", "abc"); }
  test::TempDir dir;
  std::string dest = dir.at("게임/mods/a.jar");
};

TEST_F(DownloadTest, UpperCaseDigestMatchesAndTheFileLandsWithoutPart) {
  ASSERT_TRUE(downloadTo(server.url("/a.jar"), dest, Hash{"sha1", "A9993E364706816ABA3E25717850C26C9CD0D89D"}));
  EXPECT_EQ(test::readFile(dest), "abc");
  EXPECT_FALSE(test::pathExists(dest + ".part"));
}

TEST_F(DownloadTest, MismatchKeepsTheOldFileAndWritesNothing) {
  dir.write("게임/mods/a.jar", "old version");
  auto r = downloadTo(server.url("/a.jar"), dest, Hash{"sha1", "DEADBEEF"});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().text(),
            "내려받은 파일이 손상되어 설치하지 않았습니다.\n다시 실행해 보시고, 반복되면 관리자에게 알려 주세요.\n"
            "(검증값 기대 DEADBEEF / 실제 a9993e364706816aba3e25717850c26c9cd0d89d)");
  EXPECT_EQ(test::readFile(dest), "old version");
  EXPECT_FALSE(test::pathExists(dest + ".part"));
}

TEST_F(DownloadTest, NoDigestWritesAsReceivedReplacingTheOldFile) {
  dir.write("게임/mods/a.jar", "old version");
  ASSERT_TRUE(downloadTo(server.url("/a.jar"), dest, Hash{}));
  EXPECT_EQ(test::readFile(dest), "abc");
}

TEST_F(DownloadTest, FailuresLeaveTheDestinationAlone) {
  EXPECT_EQ(downloadTo(server.url("/none.jar"), dest, Hash{}).error().text(),
            "HTTP 404 (" + server.url("/none.jar") + ")");
  EXPECT_FALSE(test::pathExists(parentDir(dest)));
  EXPECT_EQ(downloadTo(server.url("/a.jar"), dest, Hash{"md4", "00"}).error().text(),
            "설치 정보가 잘못되었습니다(검증 방식 md4). 관리자에게 알려 주세요.");
}

}  // namespace
}  // namespace tavoro
