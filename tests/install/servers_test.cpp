#include "install/servers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/paths.h"
#include "base/platform.h"
#include "base/set_aside.h"
#include "base/strutil.h"
#include "base/temp_names.h"
#include "install/nbt.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using Lines = std::vector<std::string>;
using test::pathExists;
using test::readFile;

nbtEntry str(std::string name, std::string value) { return {tagString, std::move(name), nbtValue{std::move(value)}}; }

nbtValue server(const std::string& name, const std::string& ip) {
  return nbtValue{nbtCompound{{str("name", name),
                               str("ip", ip),
                               str("packStatus", "enabled"),
                               {tagByte, "acceptTextures", nbtValue{std::uint8_t{1}}}}}};
}

nbtEntry serverList(std::vector<nbtValue> items, std::uint8_t elem = tagCompound) {
  return {tagList, "servers", nbtValue{nbtList{elem, std::move(items)}}};
}

std::string encode(std::vector<nbtEntry> entries) { return nbtSerialize(nbtCompound{std::move(entries)}).value(); }

const nbtValue kOurs = server("Tavoro", "mc.tavoro.example");

class ServersTest : public testing::Test {
 protected:
  bool ensure(const std::string& name = "Tavoro", const std::string& address = "mc.tavoro.example") {
    lines.clear();
    last = EnsureServerEntry(game, name, address, [this](const std::string& line) { lines.push_back(line); });
    return last.written;
  }

  test::TempDir tmp;
  std::string game = tmp.path();
  std::string file = joinPath({game, "servers.dat"});
  Lines lines;
  serverEntryResult last;
};

TEST_F(ServersTest, NoFileGivesANewListWithTheServer) {
  EXPECT_TRUE(ensure());
  EXPECT_EQ(lines, Lines{"  서버 목록에 추가: Tavoro (mc.tavoro.example)"});
  EXPECT_EQ(readFile(file), encode({serverList({kOurs})}));
  EXPECT_FALSE(pathExists(runTempPath(file, ".tmp")));

  EXPECT_FALSE(ensure());  // a second run finds it
  EXPECT_TRUE(lines.empty());
}

TEST_F(ServersTest, AReadOnlyListGetsTheServerAndStaysReadOnly) {
  using std::filesystem::perms;
  const nbtValue theirs = server("Theirs", "mc.example.org");
  tmp.write("servers.dat", encode({serverList({theirs})}));
  ASSERT_FALSE(setFileMode(file, perms::owner_read | perms::group_read | perms::others_read));
  EXPECT_TRUE(ensure());
  EXPECT_EQ(readFile(file), encode({serverList({theirs, kOurs})}));
  const auto mode = fileMode(file);
  ASSERT_TRUE(mode);
  EXPECT_EQ(*mode & perms::owner_write, perms::none);
  (void)setFileMode(file, perms::owner_read | perms::owner_write);  // so the folder can go
}

TEST_F(ServersTest, AppendsLastAndKeepsEverythingElse) {
  const nbtEntry before{tagInt, "before", nbtValue{std::int32_t{7}}};
  const nbtEntry after = str("after", "x");
  const nbtValue theirs = server("Mine", "play.mine.example");
  const nbtValue odd{nbtCompound{{{tagInt, "ip", nbtValue{std::int32_t{1}}}}}};
  struct Case {
    const char* what;
    std::vector<nbtEntry> existing, expected;
  } cases[] = {
      {"servers before ours stay first",
       {before, serverList({theirs, odd}), after},
       {before, serverList({theirs, odd, kOurs}), after}},
      {"empty list of kind 0", {serverList({}, tagEnd)}, {serverList({kOurs})}},
      {"servers not a list", {before, str("servers", "junk"), after}, {before, serverList({kOurs}), after}},
      {"no servers entry", {before}, {before, serverList({kOurs})}},
      {"only the first servers entry",
       {serverList({theirs}), serverList({})},
       {serverList({theirs, kOurs}), serverList({})}},
      {"an ip that is not a String never matches",
       {serverList(
           {nbtValue{nbtCompound{{{tagInt, "ip", nbtValue{std::int32_t{0}}}, str("name", "mc.tavoro.example")}}}})},
       {serverList(
           {nbtValue{nbtCompound{{{tagInt, "ip", nbtValue{std::int32_t{0}}}, str("name", "mc.tavoro.example")}}},
            kOurs})}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    game = dir.path();
    file = joinPath({game, "servers.dat"});
    ASSERT_TRUE(writeFile(file, encode(c.existing)));
    EXPECT_TRUE(ensure());
    EXPECT_EQ(readFile(file), encode(c.expected));
  }
}

TEST_F(ServersTest, AnEntryWithTheAddressIsLeftAlone) {
  struct Case {
    const char* ip;
    const char* address;
    bool listed;
  } cases[] = {
      {"mc.tavoro.example", "mc.tavoro.example", true},
      {"MC.Tavoro.EXAMPLE", "mc.tavoro.example", true},
      {"  mc.tavoro.example\t", "mc.tavoro.example", true},
      {"서버.타보로.example", "서버.타보로.EXAMPLE", true},
      {" mc.tavoro.example", "\tmc.tavoro.example  ", true},  // blanks count on neither side
      {"mc.tavoro.example:25566", "mc.tavoro.example", false},
      {"mc.tavoro.example:25566", "  mc.tavoro.example ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ip) + " / " + c.address);
    const std::string before = encode({serverList({server("Mine", c.ip)})});
    ASSERT_TRUE(writeFile(file, before));
    EXPECT_EQ(ensure("Tavoro", c.address), !c.listed);
    if (c.listed) {
      EXPECT_TRUE(lines.empty());
      EXPECT_EQ(readFile(file), before);
    } else {
      EXPECT_EQ(readFile(file), encode({serverList({server("Mine", c.ip), server("Tavoro", trim(c.address))})}));
      EXPECT_FALSE(ensure("Tavoro", c.address));  // and found on the next run
    }
  }
}

TEST_F(ServersTest, DisplayNameAndBlankAddress) {
  EXPECT_FALSE(ensure("Tavoro", " \t"));
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(pathExists(file));

  EXPECT_TRUE(ensure("  ", "a.example"));
  EXPECT_EQ(lines, Lines{"  서버 목록에 추가: 타보로 (a.example)"});
  EXPECT_TRUE(ensure(" Tavoro ", "b.example"));
  EXPECT_EQ(readFile(file), encode({serverList({server("타보로", "a.example"), server(" Tavoro ", "b.example")})}));
}

TEST_F(ServersTest, FailuresAreLoggedAndLeaveTheFileAlone) {
  const std::string stringList = encode({serverList({nbtValue{std::string("a")}}, tagString)});
  struct Case {
    const char* what;
    std::string content;  // servers.dat's bytes; none: a folder of that name
    bool tmpIsFolder;
    std::string logStart;
  } cases[] = {
      {"servers of another kind", stringList, false,
       "  서버 목록을 만들지 못해 건너뜁니다 (NBT 값이 항목 종류 10에 맞지 않습니다)"},
      {"unreadable", "", false, "  서버 목록을 읽지 못해 건너뜁니다 ("},
      {"temporary name taken by a folder", encode({}), true, "  서버 목록을 저장하지 못했습니다 ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    game = dir.path();
    file = joinPath({game, "servers.dat"});
    ASSERT_TRUE(c.content.empty() ? createDirs(file) : writeFile(file, c.content));
    if (c.tmpIsFolder) {
      ASSERT_TRUE(createDirs(joinPath({runTempPath(file, ".tmp"), "inside"})));
    }
    EXPECT_FALSE(ensure());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, c.logStart.size()), c.logStart);
    if (!c.content.empty()) {
      EXPECT_EQ(readFile(file), c.content);
    }
  }
}

// A list the game could no longer read is kept under another name, and a new list with the server takes its place.
TEST_F(ServersTest, DamagedListIsSetAsideAndReplaced) {
  struct Case {
    const char* what;
    std::string content;
    std::string problem;
  } cases[] = {
      {"not a compound", "\x08\x00\x00", "최상위가 묶음이 아닙니다"},
      {"cut short", std::string("\x0a\x00\x00\x01", 4), "NBT 자료가 값의 중간에서 끝났습니다"},
      {"too large", encode({}) + std::string(kMaxServerListBytes, '\0'), "파일이 32 MiB보다 큽니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    game = dir.path();
    file = joinPath({game, "servers.dat"});
    ASSERT_TRUE(writeFile(file, c.content));
    EXPECT_TRUE(ensure());
    ASSERT_EQ(last.setAside.rfind(file + ".broken.", 0), 0u) << last.setAside;
    EXPECT_EQ(readFile(last.setAside), c.content);
    EXPECT_EQ(readFile(file), encode({serverList({kOurs})}));
    EXPECT_EQ(lines,
              (Lines{"  서버 목록이 손상되어 따로 옮겨 두고 새로 만듭니다: " + last.setAside + " (" + c.problem + ")",
                     "  서버 목록에 추가: Tavoro (mc.tavoro.example)"}));
  }
}

TEST_F(ServersTest, DamagedListThatCantBeSetAsideIsLeftAlone) {
  ASSERT_TRUE(writeFile(file, "\x08\x00\x00"));
  // Every name the move could take during the test is already in use.
  const auto now = std::chrono::system_clock::now();
  for (int s = -1; s <= 5; ++s)
    ASSERT_TRUE(createDirs(file + ".broken." + localSeconds(now + std::chrono::seconds(s))));
  EXPECT_FALSE(ensure());
  EXPECT_EQ(last.setAside, "");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("  서버 목록이 손상되었으나 따로 옮겨 두지 못해 건너뜁니다 (최상위가 묶음이 아닙니다 / ", 0),
            0u)
      << lines[0];
  EXPECT_EQ(readFile(file), std::string("\x08\x00\x00"));
}

TEST_F(ServersTest, AKilledRunsTemporaryFileIsRemoved) {
  const std::string leftover = tmp.write("servers.dat.tavoro-0123456789ab.tmp", "half a file");
  EXPECT_TRUE(ensure());
  EXPECT_EQ(readFile(file), encode({serverList({kOurs})}));
  EXPECT_FALSE(pathExists(runTempPath(file, ".tmp")));
  EXPECT_FALSE(pathExists(leftover));
}

}  // namespace
}  // namespace tavoro
