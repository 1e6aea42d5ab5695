#include "install/options_merge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "base/hash.h"
#include "base/paths.h"
#include "base/platform.h"
#include "base/temp_names.h"
#include "loopback_server.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using test::pathExists;
using test::readFile;

class OptionsMergeTest : public testing::Test {
 protected:
  // A manifest whose Fabric "options.txt" entry serves `body`, with its SHA-256 unless told otherwise.
  Manifest serving(const std::string& body, std::optional<std::string> sha256 = std::nullopt) {
    server.serve("/options.txt", body);
    File f;
    f.Path = "options.txt";
    f.URL = server.url("/options.txt");
    f.SHA256 = sha256 ? *sha256 : Hash{"sha256", ""}.sum(body).value();
    Manifest m;
    m.Files = {f};
    return m;
  }

  Result<int> merge(const Manifest& m, const std::string& dest) {
    lines.clear();
    return mergeOptionsFile(m, dest, [this](const std::string& line) { lines.push_back(line); });
  }

  test::LoopbackServer server;
  test::TempDir tmp;
  std::vector<std::string> lines;
};

TEST_F(OptionsMergeTest, AppendsOnlyMissingKeys) {
  struct Case {
    const char* name;
    std::string player;
    std::string server;
    std::string want;
    int count;
  } cases[] = {
      {"the player's binding stays", "key_key.inventory:key.keyboard.e\n",
       "key_key.inventory:key.keyboard.i\nkey_key.zoom:key.keyboard.c\n",
       "key_key.inventory:key.keyboard.e\nkey_key.zoom:key.keyboard.c\n", 1},
      {"CRLF kept, the missing final line end added first", "a:1\r\nb:2", "c:3\nd:4\r\n", "a:1\r\nb:2\r\nc:3\r\nd:4\r\n",
       2},
      {"an empty file gets line feeds", "", "a:1\r\nb:2\r\n", "a:1\nb:2\n", 2},
      {"a key listed twice is added once, with its first line", "x:0\n", "a:1\na:2\n", "x:0\na:1\n", 1},
      {"keyless lines neither match nor are copied", "  :blank\n:colon\n",
       ":colon\n   :blank\nno colon\n\nreal:1\n", "  :blank\n:colon\nreal:1\n", 1},
      {"keys compare trimmed", " key_a :1\nkey_b:2", "key_a:9\n\tkey_b :8\nkey_c:3", " key_a :1\nkey_b:2\nkey_c:3\n",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dest = tmp.write("game/options.txt", c.player);
    auto added = merge(serving(c.server), dest);
    ASSERT_TRUE(added) << added.error().text();
    EXPECT_EQ(added.value(), c.count);
    EXPECT_EQ(readFile(dest), c.want);
    EXPECT_FALSE(pathExists(runTempPath(dest, ".part")));
  }
}

// Players make options.txt read-only so that the game keeps their settings; the merge keeps it that way.
TEST_F(OptionsMergeTest, AReadOnlyFileIsMergedAndStaysReadOnly) {
  using std::filesystem::perms;
  const std::string dest = tmp.write("game/options.txt", "a:1\n");
  ASSERT_FALSE(setFileMode(dest, perms::owner_read | perms::group_read | perms::others_read));
  auto added = merge(serving("b:2\n"), dest);
  ASSERT_TRUE(added) << added.error().text();
  EXPECT_EQ(readFile(dest), "a:1\nb:2\n");
  const auto mode = fileMode(dest);
  ASSERT_TRUE(mode);
  EXPECT_EQ(*mode & perms::owner_write, perms::none);
  EXPECT_FALSE(pathExists(runTempPath(dest, ".part")));
  (void)setFileMode(dest, perms::owner_read | perms::owner_write);  // so the folder can go
}

TEST_F(OptionsMergeTest, LogLines) {
  const std::string dest = tmp.write("options.txt", "a:1\n");
  auto added = merge(serving("a:2\nb:1\nc:1\n"), dest);
  ASSERT_TRUE(added) << added.error().text();
  EXPECT_EQ(lines, std::vector<std::string>{"  덧붙임   " + dest + " (키 설정 2줄: b:1, c:1)"});

  auto again = merge(serving("a:2\nb:1\nc:1\n"), dest);
  ASSERT_TRUE(again) << again.error().text();
  EXPECT_EQ(again.value(), 0);
  EXPECT_EQ(lines, std::vector<std::string>{"  최신     " + dest + " (키 설정 모두 있음)"});
  EXPECT_EQ(readFile(dest), "a:1\nb:1\nc:1\n");
}

TEST_F(OptionsMergeTest, MissingFileGetsTheServersBytes) {
  const std::string body = "version:3465\r\n# no key here\n:also none\nkey_key.zoom:key.keyboard.c";
  const std::string dest = tmp.at("new folder/options.txt");
  auto added = merge(serving(body), dest);
  ASSERT_TRUE(added) << added.error().text();
  EXPECT_EQ(added.value(), 2);
  EXPECT_EQ(readFile(dest), body);
  EXPECT_EQ(lines, std::vector<std::string>{"  설치     " + dest + " (키 설정 새로 만듦)"});
}

TEST_F(OptionsMergeTest, OnlyTheFabricOptionsEntryIsASource) {
  Manifest m = serving("a:1\n");
  m.Files[0].Loader = "forge";
  File elsewhere = m.Files[0];
  elsewhere.Loader = "fabric";
  elsewhere.Path = "config/options.txt";
  m.Files.push_back(elsewhere);
  const std::string dest = tmp.write("options.txt", "x:0\n");
  auto added = merge(m, dest);
  ASSERT_TRUE(added) << added.error().text();
  EXPECT_EQ(added.value(), 0);
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(readFile(dest), "x:0\n");

  m.Files[0].Loader = "Fabric";
  m.Files[0].Path = "options.txt";
  auto used = merge(m, dest);
  ASSERT_TRUE(used) << used.error().text();
  EXPECT_EQ(used.value(), 1);
}

TEST_F(OptionsMergeTest, EverySpellingOfOptionsTxtIsTheSource) {
  const std::string spellings[] = {
      "./options.txt", "/options.txt", "options.txt/", "\\options.txt",
#ifdef _WIN32
      "OPTIONS.txt",
#endif
  };
  for (const std::string& path : spellings) {
    SCOPED_TRACE(path);
    Manifest m = serving("a:1\n");
    m.Files[0].Path = path;
    const std::string dest = tmp.write("options.txt", "x:0\n");
    auto added = merge(m, dest);
    ASSERT_TRUE(added) << added.error().text();
    EXPECT_EQ(readFile(dest), "x:0\na:1\n");
  }
}

TEST_F(OptionsMergeTest, FailuresLeaveThePlayersFileAlone) {
  const std::string dest = tmp.write("options.txt", "x:0\n");
  const std::string wrong(64, '0');
  const std::string actual = Hash{"sha256", ""}.sum("a:1\n").value();
  auto damaged = merge(serving("a:1\n", wrong), dest);
  ASSERT_FALSE(damaged);
  EXPECT_EQ(damaged.error().text(),
            "내려받은 키 설정 파일이 손상되어 적용하지 않았습니다 (검증값 기대 " + wrong + " / 실제 " + actual + ")");

  Manifest gone = serving("a:1\n");
  gone.Files[0].URL = server.url("/missing");
  auto unreachable = merge(gone, dest);
  ASSERT_FALSE(unreachable);
  EXPECT_EQ(unreachable.error().text(), "HTTP 404 (" + server.url("/missing") + ")");

  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(readFile(dest), "x:0\n");
  EXPECT_FALSE(pathExists(runTempPath(dest, ".part")));
}

}  // namespace
}  // namespace tavoro
