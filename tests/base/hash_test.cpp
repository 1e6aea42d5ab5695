/*
 * Checks Hash, which pairs an algorithm name with an expected digest. Sums of short strings are
 * compared with known digests, and sums of a file with those of the same bytes in memory. The
 * other tests cover unknown algorithms, missing files and the comparison with the expected value.
 */
#include "base/hash.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace tavoro {
namespace {

TEST(Hash, KnownAnswers) {
  struct Case {
    // Letter case doesn't matter here, and an empty name gives SHA-256, as the row with empty
    // input shows.
    const char* algo;
    std::string input;
    const char* want;
  } cases[] = {
      {"sha1", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"SHA256", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"Sha512", "abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
       "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.algo);
    auto got = Hash{c.algo, ""}.sum(c.input);
    ASSERT_TRUE(got);
    EXPECT_EQ(got.value(), c.want);
  }
}

TEST(Hash, FileDigestMatchesTheBytesAcrossReadChunks) {
  test::TempDir dir;
  // The 17 extra bytes make a reader that takes whole MiB chunks end on a short one. The pattern
  // below repeats every 251 bytes, which doesn't divide a MiB, so a repeated or swapped chunk
  // would change the digest.
  std::string content(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31 % 251);
  const std::string file = dir.write("big.bin", content);
  for (const char* algo : {"sha1", "sha256", "sha512"}) {
    SCOPED_TRACE(algo);
    const Hash h{algo, ""};
    EXPECT_EQ(h.sumFile(file).value(), h.sum(content).value());
  }
}

TEST(Hash, UnknownAlgorithmIsReportedBeforeTheFileIsTouched) {
  const Hash h{"md5", "00"};
  const char* want = "설치 정보가 잘못되었습니다(검증 방식 md5). 관리자에게 알려 주세요.";
  EXPECT_EQ(h.sum("x").error().text(), want);
  EXPECT_EQ(h.sumFile("/no/such/file").error().text(), want);
  EXPECT_FALSE((Hash{"sha256", ""}.sumFile("/no/such/file")));
}

TEST(Hash, MatchesFileOnlyWithAnExpectedValue) {
  test::TempDir dir;
  const std::string file = dir.write("a.jar", "abc");
  // The expected digest may be in capitals. The next one differs only in its last digit.
  EXPECT_TRUE((Hash{"sha1", "A9993E364706816ABA3E25717850C26C9CD0D89D"}.matchesFile(file)));
  EXPECT_FALSE((Hash{"sha1", "a9993e364706816aba3e25717850c26c9cd0d89e"}.matchesFile(file)));
  EXPECT_FALSE((Hash{"sha1", ""}.matchesFile(file)));
  EXPECT_FALSE((Hash{"sha1", "a9993e364706816aba3e25717850c26c9cd0d89d"}.matchesFile(dir.at("missing.jar"))));
  EXPECT_FALSE((Hash{"crc", "a9993e364706816aba3e25717850c26c9cd0d89d"}.matchesFile(file)));
}

}  // namespace
}  // namespace tavoro
