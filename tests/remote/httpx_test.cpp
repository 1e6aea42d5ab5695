#include "remote/httpx.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "base/build_settings.h"
#include "base/paths.h"
#include "loopback_server.h"
#include "remote/retry.h"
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
  void SetUp() override { setRetryWaitScale(0.001); }
  void TearDown() override {
    setNetTimings({});
    setRetryWaitScale(retryWaitScale);
  }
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
  netTimings shortLimit;
  shortLimit.answer = std::chrono::milliseconds(500);
  setNetTimings(shortLimit);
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

TEST_F(HttpTest, AnAnswerIsLimitedAfterInflating) {
  server.route("/bomb", [&](const Request&) {
    Reply r;
    r.headers = {{"Content-Encoding", "gzip"}};
    r.body = gzip(std::string(kAnswerBodyLimit + 1, '\0'));  // about 17 KB on the wire
    return r;
  });
  auto body = httpGet(server.url("/bomb"));
  ASSERT_FALSE(body);
  EXPECT_EQ(body.error().text(), "서버의 응답이 너무 큽니다 (16 MiB 초과)");
  server.serve("/fits", std::string(kAnswerBodyLimit, 'x'));
  EXPECT_TRUE(httpGet(server.url("/fits")));
}

Result<void> acceptJSONObject(const std::string& body) {
  if (body.starts_with("{")) return {};
  return Error("설치 정보가 잘못되었습니다");
}

TEST_F(HttpTest, FetchManifestTriesTheNextURLAndLogsEachAttempt) {
  server.serve("/manifest.json", "{}");
  server.serve("/page.html", "<html>");
  const std::string missing = server.url("/gone.json"), page = server.url("/page.html");
  std::vector<std::string> lines;
  auto body = fetchManifestFrom({missing, page, server.url("/manifest.json"), server.url("/unused.json")},
                                [&](const std::string& l) { lines.push_back(l); }, acceptJSONObject);
  ASSERT_TRUE(body) << body.error().text();
  EXPECT_EQ(body.value(), "{}");
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "설치 정보 받는 중: " + missing,
                       "설치 정보를 받지 못했습니다(" + missing + "): HTTP 404 (" + missing + ")",
                       "설치 정보 받는 중: " + page,
                       "설치 정보를 받지 못했습니다(" + page + "): 설치 정보가 잘못되었습니다",
                       "설치 정보 받는 중: " + server.url("/manifest.json"),
                   }));
}

// One row per kind of failure, and the address that came furthest names it: a document that is no manifest,
// then a web page, an answer that could not be read, an HTTP error status, no connection.
TEST_F(HttpTest, WhatThePlayerReadsWhenNoAddressGivesAManifest) {
  netTimings quick;
  quick.stall = std::chrono::milliseconds(300);
  setNetTimings(quick);
  server.serve("/404", "", 404);
  server.serve("/500", "", 500);
  server.serve("/invalid", "[]");
  server.serve("/page", "\n<!DOCTYPE html><html>");
  server.route("/login", [](const Request&) { return Reply{200, {{"Content-Type", "text/html; charset=utf-8"}}, "login"}; });
  server.serve("/huge", std::string(kAnswerBodyLimit + 100 * 1024, ' '));
  server.route("/loop", [this](const Request&) { return redirectTo(server.url("/loop")); });
  server.route("/to-file", [](const Request&) { return redirectTo("file:///etc/hostname"); });
  server.route("/not-http", [](const Request&) {
    Reply r;
    r.raw = "SSH-2.0-OpenSSH_9.2\r\n";
    return r;
  });
  server.route("/silent", [](const Request&) {
    Reply r{200, {}, "{}"};
    r.chunkDelay = std::chrono::milliseconds(5000);  // the head, then nothing
    return r;
  });
  server.route("/cut", [](const Request&) {
    Reply r{200, {}, std::string(5000, ' ')};
    r.cutAfter = 100;
    return r;
  });
  const std::string dead = "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/manifest.json";
  const std::string connection = "서버에 연결하지 못했습니다.\n인터넷 연결을 확인한 뒤 잠시 후 다시 실행해 주세요.";
  const std::string unreadable = "설치 서버의 응답을 읽지 못했습니다.\n잠시 후 다시 실행해 주세요.";
  const std::string webPage =
      "설치 정보 대신 다른 웹 페이지를 받았습니다.\n공용 와이파이나 PC방이라면 인터넷 로그인 페이지가 떠 있는지 확인해 주세요.";
  struct Case {
    std::vector<std::string> urls;
    std::string text;
  } cases[] = {
      {{server.url("/404"), server.url("/500")}, "설치 서버에 문제가 있습니다 (HTTP 500).\n잠시 후 다시 실행해 주세요."},
      {{dead}, connection},
      {{dead, server.url("/404")}, "설치 서버에 문제가 있습니다 (HTTP 404).\n잠시 후 다시 실행해 주세요."},
      {{server.url("/invalid"), dead}, "설치 정보가 잘못되었습니다"},
      {{server.url("/page"), dead}, webPage},
      {{server.url("/login")}, webPage},
      {{server.url("/invalid"), server.url("/login")}, "설치 정보가 잘못되었습니다"},
      {{server.url("/huge")}, unreadable},
      {{server.url("/loop")}, unreadable},
      {{server.url("/to-file")}, unreadable},
      {{server.url("/not-http")}, unreadable},
      {{server.url("/silent")}, unreadable},
      {{server.url("/cut")}, unreadable},
      {{server.url("/cut"), server.url("/404")}, unreadable},
      {{server.url("/page"), server.url("/cut")}, webPage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.urls.front());
    auto body = fetchManifestFrom(c.urls, [](const std::string&) {}, acceptJSONObject);
    ASSERT_FALSE(body);
    EXPECT_EQ(body.error().text(), c.text);
  }
}

TEST_F(HttpTest, TheAnswerTimeLimitMovesOnToTheNextAddress) {
  server.route("/slow", [](const Request&) {
    Reply r{200, {}, std::string(40, ' ')};
    r.chunkSize = 4;
    r.chunkDelay = std::chrono::milliseconds(100);
    return r;
  });
  server.serve("/manifest.json", "{}");
  netTimings shortLimit;
  shortLimit.answer = std::chrono::milliseconds(500);
  setNetTimings(shortLimit);
  std::vector<std::string> lines;
  auto body = fetchManifestFrom({server.url("/slow"), server.url("/manifest.json")},
                                [&](const std::string& l) { lines.push_back(l); }, acceptJSONObject);
  ASSERT_TRUE(body);
  for (const auto& line : lines) EXPECT_FALSE(line.starts_with("  다시 시도")) << line;
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(HttpTest, MetadataRequestsAreTriedAgainAndFailWithAKoreanCause) {
  int calls = 0;
  server.route("/busy", [&](const Request&) {
    Reply r{++calls == 1 ? 503 : 200, {}, "{}"};
    if (calls == 2) r.cutAfter = 1, r.body = std::string(100, ' ');
    return r;
  });
  std::vector<std::string> lines;
  const LineSink log = [&](const std::string& l) { lines.push_back(l); };
  auto body = fetchMetadata(server.url("/busy"), log);
  ASSERT_TRUE(body) << body.error().text();
  EXPECT_EQ(body.value(), "{}");
  EXPECT_EQ(calls, 3);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("  다시 시도 " + server.url("/busy") + " (1/3): HTTP 503")) << lines[0];

  lines.clear();
  auto missing = fetchMetadata(server.url("/gone"), log);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().text(), "서버에 파일이 없습니다 (HTTP 404)");
  EXPECT_EQ(lines, std::vector<std::string>{"  받지 못함 " + server.url("/gone") + ": HTTP 404 (" + server.url("/gone") + ")"});
}

TEST_F(HttpTest, EachManifestAddressIsTriedAgainBeforeTheNext) {
  int calls = 0;
  server.route("/busy.json", [&](const Request&) {
    Reply r;
    r.status = ++calls < 3 ? 503 : 200;
    r.body = r.status == 200 ? "{}" : "busy";
    return r;
  });
  std::vector<std::string> lines;
  const std::string busy = server.url("/busy.json");
  auto body = fetchManifestFrom({busy}, [&](const std::string& l) { lines.push_back(l); }, acceptJSONObject);
  ASSERT_TRUE(body);
  EXPECT_EQ(lines, (std::vector<std::string>{"설치 정보 받는 중: " + busy,
                                             "  다시 시도 " + busy + " (1/3): HTTP 503 (" + busy + ")",
                                             "  다시 시도 " + busy + " (2/3): HTTP 503 (" + busy + ")"}));
  // A missing address is not tried again: it will not appear.
  lines.clear();
  EXPECT_FALSE(fetchManifestFrom({server.url("/gone")}, [&](const std::string& l) { lines.push_back(l); },
                                 acceptJSONObject));
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace tavoro
