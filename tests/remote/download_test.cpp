#include "remote/download.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "base/build_settings.h"
#include "base/paths.h"
#include "base/temp_names.h"
#include "loopback_server.h"
#include "remote/httpx.h"
#include "remote/retry.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using test::LoopbackServer;
using test::Reply;
using test::Request;
using namespace std::string_literals;

const std::string kBody = [] {
  std::string body;
  for (int i = 0; i < 20000; ++i) body += static_cast<char>('a' + i % 26);
  return body;
}();

std::string sha256(const std::string& body) { return Hash{"sha256", ""}.sum(body).value(); }

std::string rangeHeader(std::size_t first, std::size_t last, std::size_t total) {
  return "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(total);
}

// The whole body, or the part a Range header asks for when the server honours ranges.
Reply fullOrRange(const Request& req, bool honoursRanges) {
  Reply r;
  r.body = kBody;
  if (honoursRanges) r.headers = {{"Accept-Ranges", "bytes"}, {"ETag", "\"v1\""}};
  const auto range = req.headers.find("range");
  if (honoursRanges && range != req.headers.end()) {
    const std::size_t from = std::stoul(range->second.substr(6));  // "bytes=N-"
    r.status = 206;
    r.body = kBody.substr(from);
    r.headers.push_back({"Content-Range", rangeHeader(from, kBody.size() - 1, kBody.size())});
  }
  return r;
}

// The first answer cut after 7000 bytes (on a server that honours ranges), then `resume` for the range request,
// then whole answers.
std::function<Reply(const Request&, int)> cutThen(std::function<Reply(const Request&)> resume) {
  return [resume](const Request& req, int n) {
    Reply r = fullOrRange(req, true);
    if (n == 0) r.cutAfter = 7000;
    if (n == 1) return resume(req);
    return n > 1 ? fullOrRange(req, false) : r;
  };
}

// A 206 with the given Content-Range and ETag and the body from `from`.
Reply partial(std::size_t from, const std::string& contentRange, const std::string& etag = "\"v1\"") {
  Reply r{206, {{"Accept-Ranges", "bytes"}, {"ETag", etag}, {"Content-Range", contentRange}}, kBody.substr(from)};
  return r;
}

class DownloadFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    setRetryWaitScale(0.001);
    netTimings t;
    t.stall = std::chrono::milliseconds(400);
    t.slowWindow = std::chrono::milliseconds(1000);
    setNetTimings(t);
  }
  void TearDown() override {
    setRetryWaitScale(retryWaitScale);
    setNetTimings({});
  }
  LoopbackServer server;
  test::TempDir dir;
};

// Each row: how the server answers the n-th request (0-based), and what the download must end with.
TEST_F(DownloadFaultTest, InjectedFaults) {
  struct Case {
    const char* name;
    std::function<Reply(const Request&, int n)> answer;
    const char* cause;          // "" when the file must arrive
    std::vector<std::string> ranges;  // the Range header of each request ("" for none)
    std::vector<std::string> notes;   // the notes' beginnings
    bool sizeOnly = false;            // the manifest gives the size and no digest
  } cases[] = {
      {"cut mid-body, resumed",
       [](const Request& req, int n) {
         Reply r = fullOrRange(req, true);
         if (n == 0) r.cutAfter = 7000;
         return r;
       },
       "", {"", "bytes=7000-"}, {"  다시 시도 f.jar (1/3): "}},
      {"cut mid-body on a server without ranges",
       [](const Request& req, int n) {
         Reply r = fullOrRange(req, false);
         if (n == 0) r.cutAfter = 7000;
         return r;
       },
       "", {"", ""}, {"  다시 시도 f.jar (1/3): "}},
      {"a 200 answer to the range request starts again",
       [](const Request& req, int n) {
         Reply r = fullOrRange(req, n == 0);
         if (n == 0) r.cutAfter = 7000;
         return r;
       },
       "", {"", "bytes=7000-"}, {"  다시 시도 f.jar (1/3): "}},
      {"503 with Retry-After",
       [](const Request& req, int n) {
         if (n > 0) return fullOrRange(req, false);
         Reply r{503, {{"Retry-After", "1"}}, "busy"};
         return r;
       },
       "", {"", ""}, {"  다시 시도 f.jar (1/3): HTTP 503 ("}},
      {"429",
       [](const Request& req, int n) { return n > 0 ? fullOrRange(req, false) : Reply{429, {}, "slow down"}; },
       "", {"", ""}, {"  다시 시도 f.jar (1/3): HTTP 429 ("}},
      {"a stall",
       [](const Request& req, int n) {
         Reply r = fullOrRange(req, false);
         if (n == 0) r.delay = std::chrono::milliseconds(3000);
         return r;
       },
       "", {"", ""}, {"  다시 시도 f.jar (1/3): "}},
      {"damaged once",
       [](const Request& req, int n) {
         Reply r = fullOrRange(req, false);
         if (n == 0) r.body[100] = '!';
         return r;
       },
       "", {"", ""}, {"  손상     f.jar (검증값 기대 ", "  다시 시도 f.jar (1/1): 내려받은 파일이 손상되었습니다"}},
      {"damaged always",
       [](const Request& req, int) {
         Reply r = fullOrRange(req, false);
         r.body[100] = '!';
         return r;
       },
       kDamagedFileText, {"", ""}, {"  손상     f.jar", "  다시 시도 f.jar (1/1)", "  손상     f.jar"}},
      {"short HTTP/1.0 body of a declared size, resumed",
       [](const Request& req, int n) {
         Reply r = fullOrRange(req, true);
         if (n == 0) r.framing = Reply::Framing::http10, r.cutAfter = 7000;
         return r;
       },
       "", {"", "bytes=7000-"}, {"  다시 시도 f.jar (1/3): 연결이 끊겼습니다 (7000 / 20000바이트)"}, true},
      {"chunked body of a declared size cut at a chunk's end, fetched again",
       [](const Request& req, int n) {
         Reply r = fullOrRange(req, false);
         r.framing = Reply::Framing::chunked;
         r.chunkSize = 1000;
         if (n == 0) r.cutAfter = 7000;
         return r;
       },
       "", {"", ""}, {"  다시 시도 f.jar (1/3): "}, true},
      {"short every time",
       [](const Request& req, int) {
         Reply r = fullOrRange(req, false);
         r.framing = Reply::Framing::http10;
         r.cutAfter = 7000;
         return r;
       },
       "연결이 끊겼습니다", {"", "", "", ""},
       {"  다시 시도 f.jar (1/3)", "  다시 시도 f.jar (2/3)", "  다시 시도 f.jar (3/3)", "  실패     f.jar: 연결이 끊겼습니다"},
       true},
      {"206 starting before the asked offset",
       cutThen([](const Request&) { return partial(6000, rangeHeader(6000, 19999, 20000)); }), "",
       {"", "bytes=7000-", ""}, {"  다시 시도 f.jar (1/3): ", "  처음부터 f.jar: 206 with Content-Range"}, true},
      {"206 naming another total",
       cutThen([](const Request&) { return partial(7000, rangeHeader(7000, 20999, 21000)); }), "",
       {"", "bytes=7000-", ""}, {"  다시 시도 f.jar (1/3): ", "  처음부터 f.jar: 206 with Content-Range"}},
      {"partial 206 to a request without a range",
       [](const Request& req, int n) {
         if (n > 0) return fullOrRange(req, false);
         Reply r = partial(0, rangeHeader(0, 9999, 20000));
         r.body.resize(10000);
         return r;
       },
       "", {"", ""}, {"  처음부터 f.jar: 206 with Content-Range"}, true},
      {"206 of a changed file, its validator ignored by the server",
       cutThen([](const Request&) { return partial(7000, rangeHeader(7000, 19999, 20000), "\"v2\""); }), "",
       {"", "bytes=7000-", ""}, {"  다시 시도 f.jar (1/3): ", "  처음부터 f.jar: 206 for another version"}, true},
      {"416 to a resume",
       cutThen([](const Request&) { return Reply{416, {}, ""}; }), "", {"", "bytes=7000-", ""},
       {"  다시 시도 f.jar (1/3): ", "  처음부터 f.jar: HTTP 416 for a range from 7000"}},
      {"a drip below the speed floor",
       [](const Request& req, int n) {
         Reply r = fullOrRange(req, false);
         if (n == 0) r.chunkSize = 1, r.chunkDelay = std::chrono::milliseconds(50);
         return r;
       },
       "", {"", ""}, {"  다시 시도 f.jar (1/3): "}},
#ifndef _WIN32
      // libcurl reads the bytes beyond the 503 as the next answer on that connection and gives up on it; the
      // request goes once more on a connection of its own. WinHTTP copes by itself.
      {"bytes beyond an answer on a kept-alive connection",
       [](const Request& req, int n) {
         Reply r = fullOrRange(req, false);
         if (n > 0) return r;
         r.body[100] = '!';
         r.keepAlive = true;
         r.excess = "garbage after the answer";
         r.excessDelay = std::chrono::milliseconds(100);  // once the next request is on its way
         return r;
       },
       "", {"", "", ""}, {"  손상     f.jar (검증값 기대 ", "  다시 시도 f.jar (1/1): 내려받은 파일이 손상되었습니다"}},
#endif
      {"Retry-After in the past",
       [](const Request& req, int n) {
         if (n > 0) return fullOrRange(req, false);
         return Reply{503, {{"Retry-After", "Sun, 06 Nov 1994 08:49:37 GMT"}}, "busy"};
       },
       "", {"", ""}, {"  다시 시도 f.jar (1/3): HTTP 503 ("}},
      {"silent every time",
       [](const Request& req, int) {
         Reply r = fullOrRange(req, false);
         r.delay = std::chrono::milliseconds(3000);
         return r;
       },
       "응답이 없습니다", {"", "", "", ""},
       {"  다시 시도 f.jar (1/3)", "  다시 시도 f.jar (2/3)", "  다시 시도 f.jar (3/3)", "  실패     f.jar: "}},
      {"a redirect loop",
       [](const Request& req, int) { return Reply{302, {{"Location", req.path}}, ""}; },
       "응답을 읽지 못했습니다", std::vector<std::string>(11, ""), {"  실패     f.jar: "}},
#ifndef _WIN32
      // WinHTTP under wine hands these heads over with no NUL and no long line left in them for the engine to
      // see; Windows itself refuses a head past 64 KiB.
      {"a NUL in a header",
       [](const Request&, int) {
         Reply r;
         r.raw = "HTTP/1.1 200 OK\r\nX-Note: a\0b\r\nContent-Length: 3\r\n\r\nabc"s;
         return r;
       },
       "응답을 읽지 못했습니다", {""}, {"  실패     f.jar: "}},
      {"a header of a megabyte",
       [](const Request&, int) {
         Reply r;
         r.raw = "HTTP/1.1 200 OK\r\nX-Note: " + std::string(1 << 20, 'x') + "\r\nContent-Length: 3\r\n\r\nabc";
         return r;
       },
       "응답을 읽지 못했습니다", {""}, {"  실패     f.jar: "}},
#endif
      {"missing",
       [](const Request&, int) { return Reply{404, {}, "no"}; },
       "서버에 파일이 없습니다 (HTTP 404)", {""}, {"  실패     f.jar: HTTP 404 ("}},
      {"server error every time",
       [](const Request&, int) { return Reply{500, {}, "no"}; },
       "서버 오류 (HTTP 500)", {"", "", "", ""},
       {"  다시 시도 f.jar (1/3)", "  다시 시도 f.jar (2/3)", "  다시 시도 f.jar (3/3)", "  실패     f.jar: HTTP 500 ("}},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "/case" + std::to_string(row++);
    // The count belongs to the route: a server thread may still answer this row while the next one starts.
    auto calls = std::make_shared<std::atomic<int>>(0);
    server.route(path, [&c, calls](const Request& req) { return c.answer(req, (*calls)++); });
    const std::size_t before = server.requests().size();
    const std::string part = dir.at(path.substr(1) + ".part");
    std::vector<std::string> notes;
    transferHooks hooks;
    hooks.note = [&](const std::string& line) { notes.push_back(line); };
    const downloadJob job = c.sizeOnly ? downloadJob{server.url(path), "f.jar", Hash{}, kBody.size(), {}}
                                       : downloadJob{server.url(path), "f.jar", Hash{"sha256", sha256(kBody)}, {}, {}};
    const auto failed = downloadToPart(job, part, hooks);
    if (*c.cause) {
      ASSERT_TRUE(failed);
      EXPECT_EQ(failed->cause, c.cause);
      EXPECT_FALSE(test::pathExists(part));
    } else {
      ASSERT_FALSE(failed) << failed->cause << "\n" << testing::PrintToString(notes);
      EXPECT_EQ(test::readFile(part), kBody);
    }
    const auto seen = server.requests();
    ASSERT_EQ(seen.size() - before, c.ranges.size());
    for (std::size_t i = 0; i < c.ranges.size(); ++i) {
      const auto& headers = seen[before + i].headers;
      const auto range = headers.find("range");
      EXPECT_EQ(range == headers.end() ? "" : range->second, c.ranges[i]) << "request " << i;
      if (!c.ranges[i].empty()) {
        EXPECT_EQ(headers.at("if-range"), "\"v1\"");
      }
    }
    ASSERT_EQ(notes.size(), c.notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(notes[i].rfind(c.notes[i], 0), 0u) << notes[i];
  }
}

TEST_F(DownloadFaultTest, ABodyLargerThanDeclaredIsRefused) {
  server.serve("/big", kBody);
  const std::string part = dir.at("big.part");
  const auto failed = downloadToPart({server.url("/big"), "big.jar", Hash{}, 100, {}}, part, {});
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->cause, "파일이 예상보다 큽니다 (100바이트 초과)");
  EXPECT_FALSE(test::pathExists(part));
  EXPECT_EQ(server.requests().size(), 1u);  // not a failure that passes
}

TEST_F(DownloadFaultTest, DownloadToReplacesTheFileOrLeavesItAlone) {
  server.serve("/a.jar", "abc");
  const std::string dest = dir.write("게임/mods/a.jar", "old version");
  auto mismatch = downloadTo(server.url("/a.jar"), dest, Hash{"sha1", "DEADBEEF"});
  ASSERT_FALSE(mismatch);
  EXPECT_EQ(mismatch.error().text(), kDamagedFileText);  // the digests go to the log only
  EXPECT_EQ(test::readFile(dest), "old version");
  EXPECT_EQ(downloadTo(server.url("/none.jar"), dest, Hash{}).error().text(), "서버에 파일이 없습니다 (HTTP 404)");
  EXPECT_EQ(downloadTo(server.url("/a.jar"), dest, Hash{"md4", "00"}).error().text(),
            "설치 정보가 잘못되었습니다(검증 방식 md4). 관리자에게 알려 주세요.");
  ASSERT_TRUE(downloadTo(server.url("/a.jar"), dest, Hash{"sha1", "A9993E364706816ABA3E25717850C26C9CD0D89D"}));
  EXPECT_EQ(test::readFile(dest), "abc");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fsPath(parentDir(dest))), {}), 1);  // no temporary file
}

TEST_F(DownloadFaultTest, MirrorsAreTriedInOrderAfterTheURLFailedForGood) {
  server.serve("/good.jar", kBody);
  server.serve("/other.jar", "other bytes");
  server.serve("/busy.jar", "", 503);
  const std::string gone = server.url("/gone.jar"), good = server.url("/good.jar"), other = server.url("/other.jar"),
                    busy = server.url("/busy.jar");
  struct Case {
    const char* name;
    std::string url;
    std::vector<std::string> mirrors;
    const char* cause;  // "" when the file arrives
    std::vector<std::string> tried;
    std::vector<std::string> places;  // the "other address" lines
  } cases[] = {
      {"url 404, the mirror serves", gone, {good}, "", {"/gone.jar", "/good.jar"}, {"  다른 주소 a.jar (1/1)"}},
      {"every address dead", gone, {gone}, "서버에 파일이 없습니다 (HTTP 404)", {"/gone.jar", "/gone.jar"},
       {"  다른 주소 a.jar (1/1)"}},
      {"a mirror with other bytes falls to the next", busy, {other, good}, "",
       {"/busy.jar", "/busy.jar", "/busy.jar", "/busy.jar", "/other.jar", "/other.jar", "/good.jar"},
       {"  다른 주소 a.jar (1/2)", "  다른 주소 a.jar (2/2)"}},
      {"the last mirror's damage is the file's", gone, {other}, kDamagedFileText,
       {"/gone.jar", "/other.jar", "/other.jar"}, {"  다른 주소 a.jar (1/1)"}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = server.requests().size();
    std::vector<std::string> places;
    transferHooks hooks;
    hooks.note = [&](const std::string& line) {
      if (line.starts_with("  다른 주소")) places.push_back(line);
    };
    const std::string part = dir.at("m" + std::to_string(n++) + ".part");
    const auto failed = downloadToPart({c.url, "a.jar", Hash{"sha256", sha256(kBody)}, std::nullopt, c.mirrors},
                                       part, hooks);
    EXPECT_EQ(failed ? failed->cause : "", c.cause);
    if (failed) EXPECT_FALSE(test::pathExists(part));
    else EXPECT_EQ(test::readFile(part), kBody);
    std::vector<std::string> tried;
    const auto seen = server.requests();
    for (std::size_t i = before; i < seen.size(); ++i) tried.push_back(seen[i].path);
    EXPECT_EQ(tried, c.tried);
    EXPECT_EQ(places, c.places);
  }
}

}  // namespace
}  // namespace tavoro
