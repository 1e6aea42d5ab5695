/*
 * Runs the manifest check against files served by a local HTTP server and compares the lines it
 * reports. The helpers paste together manifest JSON whose hashes and sizes are computed from given
 * bytes, so a test makes a bad entry by passing bytes other than those served. The check then
 * takes a manifest path or address plus an optional key, and its report ends with a summary line
 * counting problems and files.
 */
#include "pack/check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/hash.h"
#include "loopback_server.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using test::LoopbackServer;
using test::TempDir;

std::string sha512(const std::string& bytes) { return Hash{"sha512", ""}.sum(bytes).value(); }

// The path also becomes the URL on the server. Nothing is escaped, and more must bring its own
// leading comma.
std::string entry(const LoopbackServer& server, const std::string& path, const std::string& bytes,
                  const std::string& more = "") {
  return R"({"path": ")" + path + R"(", "url": ")" + server.url("/" + path) + R"(", "sha512": ")" + sha512(bytes) +
         R"(", "size": )" + std::to_string(bytes.size()) + more + "}";
}

// files is a comma-separated list of entries and may be empty; more lands after the array, inside
// the outer object.
std::string manifest(const std::string& files, const std::string& more = "") {
  return R"({"minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"}, "files": [)" + files +
         "]" + more + "}";
}

std::vector<std::string> check(const checkRequest& request, bool wantOk) {
  std::vector<std::string> lines;
  // EXPECT rather than ASSERT, so the lines are still returned and compared after a wrong verdict.
  EXPECT_EQ(checkManifest(request, [&](const std::string& line) { lines.push_back(line); }), wantOk);
  return lines;
}

TEST(Check, NamesTheOneBadFileOfTwo) {
  LoopbackServer server;
  server.serve("/mods/a.jar", "good bytes");
  server.serve("/mods/b.jar", "other bytes");
  TempDir t;
  const std::string m = t.write("manifest.json", manifest(entry(server, "mods/a.jar", "good bytes") + "," +
                                                          entry(server, "mods/b.jar", "wanted bytes")));
  const auto lines = check({m, std::nullopt}, false);
  ASSERT_EQ(lines.size(), 2u);
  // rfind with position 0 matches only at the very start, which makes it a prefix test; the reason
  // after the colon is left open.
  EXPECT_EQ(lines[0].rfind("mods/b.jar: ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "문제 1개: 파일 2개를 확인했습니다.");
}

TEST(Check, EveryAddressAndTheSizeAreChecked) {
  LoopbackServer server;
  server.serve("/a.txt", "abc");
  server.serve("/mirror/a.txt", "abc");
  TempDir t;
  const std::string good = manifest(entry(server, "a.txt", "abc", R"(, "mirrors": [")" +
                                                                     server.url("/mirror/a.txt") + R"("])"));
  EXPECT_EQ(check({t.write("good.json", good), std::nullopt}, true),
            (std::vector<std::string>{"문제 없음: 파일 1개를 확인했습니다."}));

  const std::string deadMirror = manifest(entry(server, "a.txt", "abc", R"(, "mirrors": [")" +
                                                                           server.url("/gone/a.txt") + R"("])"));
  auto lines = check({t.write("dead.json", deadMirror), std::nullopt}, false);
  ASSERT_EQ(lines.size(), 2u);
  // The prefix names the failing mirror as number 1 of 1, which tells it apart from the main URL.
  EXPECT_EQ(lines[0].rfind("a.txt (다른 주소 1/1): ", 0), 0u) << lines[0];

  // Written by hand because entry() would fill in the true size, 3 for "abc".
  const std::string wrongSize = manifest(R"({"path": "a.txt", "url": ")" + server.url("/a.txt") + R"(", "size": 5})");
  lines = check({t.write("size.json", wrongSize), std::nullopt}, false);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("a.txt: 크기가 3 바이트인데 설치 정보에는 5 바이트", 0), 0u) << lines[0];
}

TEST(Check, ASignatureBesideItBringsTheRulesOfABuildWithKeys) {
  LoopbackServer server;
  server.serve("/a.txt", "abc");
  TempDir t;
  const std::string m = t.write("manifest.json",
                                manifest(R"({"path": "a.txt", "url": ")" + server.url("/a.txt") + R"("})"));
  // With no signature file the missing serial is accepted, and the single line is the summary.
  EXPECT_EQ(check({m, std::nullopt}, true).size(), 1u);
  t.write("manifest.json.sig", "signature");
  // The same manifest now fails for its serial although no key was passed. The signature's content
  // draws no line of its own, and the file is still counted.
  EXPECT_EQ(check({m, std::nullopt}, false),
            (std::vector<std::string>{
                "설치 정보가 잘못되었습니다(serial 이 없거나 1 보다 작음). 관리자에게 알려 주세요.",
                "문제 1개: 파일 1개를 확인했습니다."}));
}

TEST(Check, WithKeysTheSignatureMustMatch) {
  TempDir t;
  // The serial is valid and the file list empty, so the signature is the only thing left to
  // complain about.
  const std::string m = t.write("manifest.json", manifest("", R"(, "serial": 1)"));
  t.write("manifest.json.sig", "not a signature");
  const std::string key =
      "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEpa8+q6EO9+/jg90w4c6zDzvdBSRiDrl5tAUpaFVyUfXUTCW3TMK5tsGCLUWx7yGg2nhoGvox"
      "IRO6Vlew1CQWqA==";
  EXPECT_EQ(check({m, key}, false), (std::vector<std::string>{m + ".sig: 서명이 설치 정보와 맞지 않습니다",
                                                             "문제 1개: 파일 0개를 확인했습니다."}));
}

TEST(Check, AManifestFromAnAddress) {
  LoopbackServer server;
  server.serve("/a.txt", "abc");
  // Has to come after the server exists, since the entry contains its URL.
  server.serve("/manifest.json", manifest(entry(server, "a.txt", "abc")));
  EXPECT_EQ(check({server.url("/manifest.json"), std::nullopt}, true),
            (std::vector<std::string>{"문제 없음: 파일 1개를 확인했습니다."}));
  const auto lines = check({server.url("/missing.json"), std::nullopt}, false);
  // A manifest that can't be fetched still yields two lines, the failure and one more after it.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("설치 정보를 가져오지 못했습니다: ", 0), 0u) << lines[0];
}

}  // namespace
}  // namespace tavoro
