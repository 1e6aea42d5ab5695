#include "remote/fetch_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "loopback_server.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using test::LoopbackServer;
using test::Reply;
using test::Request;

batchItem item(const std::string& url, const std::string& label, test::TempDir& dir) {
  return {{url, label, Hash{}, std::nullopt, {}}, dir.at(label + ".part")};
}

TEST(FetchBatch, TheFirstFailureForGoodEndsTheOthersAndIsTheLastWord) {
  LoopbackServer server;
  server.route("/slow.jar", [](const Request&) {
    Reply r{200, {}, std::string(100'000, 'x')};
    r.chunkSize = 10;
    r.chunkDelay = std::chrono::milliseconds(200);  // far from done, but never stalled
    return r;
  });
  server.route("/silent.jar", [](const Request&) {
    Reply r{200, {}, "late"};
    r.delay = std::chrono::seconds(25);  // inside the stall time-out
    return r;
  });
  test::TempDir dir;
  const std::vector<batchItem> items{item(server.url("/slow.jar"), "slow", dir),
                                     item(server.url("/silent.jar"), "silent", dir),
                                     item(server.url("/gone.jar"), "gone", dir)};
  std::mutex mu;
  std::vector<std::string> notes;
  const auto start = std::chrono::steady_clock::now();
  const auto failed = fetchBatch(items, [&](const std::string& line) {
    std::lock_guard lock(mu);
    notes.push_back(line);
  }, {});
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->index, 2u);
  EXPECT_EQ(failed->failure.cause, "서버에 파일이 없습니다 (HTTP 404)");
  EXPECT_LT(took, std::chrono::seconds(5));  // the others ended at once, not after their stall time-out
  ASSERT_FALSE(notes.empty());
  EXPECT_TRUE(notes.back().starts_with("  실패     gone: HTTP 404")) << notes.back();
  for (const auto& i : items) EXPECT_FALSE(test::pathExists(i.part)) << i.part;
}

// A pack split between two servers keeps six connections busy at each: twelve at once in all.
TEST(FetchBatch, SixConnectionsToEachHostAndTwelveInAll) {
  LoopbackServer first, second;
  std::atomic<int> active{0}, peak{0};
  const auto slowAnswer = [&](const Request&) {
    const int now = ++active;
    for (int seen = peak; now > seen && !peak.compare_exchange_weak(seen, now);) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    --active;
    return Reply{200, {}, "body"};
  };
  first.route("/f.jar", slowAnswer);
  second.route("/f.jar", slowAnswer);
  test::TempDir dir;
  std::vector<batchItem> items;
  for (int i = 0; i < 24; ++i)  // the first half from one server, the second half from the other
    items.push_back(item((i < 12 ? first : second).url("/f.jar") + "?" + std::to_string(i), "f" + std::to_string(i), dir));
  ASSERT_FALSE(fetchBatch(items, [](const std::string&) {}, {}));
  EXPECT_EQ(first.peakConcurrent(), 6);
  EXPECT_EQ(second.peakConcurrent(), 6);
  EXPECT_EQ(peak.load(), 12);
  for (const auto& i : items) EXPECT_EQ(test::readFile(i.part), "body");
}

}  // namespace
}  // namespace tavoro
