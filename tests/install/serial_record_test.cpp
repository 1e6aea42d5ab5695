#include "install/serial_record.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace tavoro {
namespace {

using test::TempDir;

TEST(SerialRecord, AnOlderSerialIsRefusedTheSameAgainIsFine) {
  TempDir game;
  struct Step {
    std::int64_t serial;
    bool accepted;
  } steps[] = {{5, true}, {4, false}, {5, true}, {9, true}, {6, false}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.serial);
    const auto ok = checkSerial(game.path(), s.serial);
    ASSERT_EQ(static_cast<bool>(ok), s.accepted);
    if (!ok) {
      EXPECT_EQ(ok.error().text(), "설치 정보가 이 게임 폴더에 설치된 것보다 오래되었습니다.\n관리자에게 알려 주세요.");
      continue;
    }
    ASSERT_TRUE(recordSerial(game.path(), s.serial));
  }
  EXPECT_EQ(test::readFile(game.at("config/tavoro-serial.json")), "{\n  \"serial\": 9\n}");
}

TEST(SerialRecord, ANewFolderTakesAnySerial) {
  TempDir game;
  EXPECT_EQ(recordedSerial(game.path()), 0);
  EXPECT_TRUE(checkSerial(game.path(), 1));
  EXPECT_FALSE(test::pathExists(serialRecordPath(game.path())));  // checking writes nothing
}

TEST(SerialRecord, ARecordNeverGoesDown) {
  TempDir game;
  ASSERT_TRUE(recordSerial(game.path(), 8));
  ASSERT_TRUE(recordSerial(game.path(), 3));
  EXPECT_EQ(recordedSerial(game.path()), 8);
}

TEST(SerialRecord, ADamagedRecordCountsAsNone) {
  for (const char* content : {"", "{", "{\"serial\": \"7\"}", "[]"}) {
    SCOPED_TRACE(content);
    TempDir game;
    game.write("config/tavoro-serial.json", content);
    EXPECT_EQ(recordedSerial(game.path()), 0);
    ASSERT_TRUE(recordSerial(game.path(), 2));
    EXPECT_EQ(recordedSerial(game.path()), 2);
  }
}

}  // namespace
}  // namespace tavoro
