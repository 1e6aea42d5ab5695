#include "log.h"

#include <gtest/gtest.h>

#include "paths.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

TEST(Logger, StartsAFreshFileEachRunAndWritesEveryLineAtOnce) {
  test::TempDir dir;
  const std::string file = dir.at(kLogFileName);
  {
    logger first = logger::open({dir.path()}, false);
    first.log("첫 실행 %d", 1);
  }
  logger lg = logger::open({dir.path()}, false);
  EXPECT_EQ(lg.path(), file);
  EXPECT_EQ(test::readFile(file), "");  // truncated, not appended

  lg.log("서버: %s / 마크 %s", "타보로", "1.21.1");
  lg.line("두 줄\n메시지");
  // Read while the logger is still open: nothing may wait in a buffer.
  EXPECT_EQ(test::readFile(file), "서버: 타보로 / 마크 1.21.1\n두 줄\n메시지\n");
}

TEST(Logger, FallsBackToTheNextFolderAndWorksWithNone) {
  test::TempDir dir;
  const std::string notAFolder = dir.write("exe-folder-is-a-file", "x");
  const std::string missing = dir.at("no/such/folder");
  const std::string temp = dir.at("temp");
  ASSERT_TRUE(createDirs(temp));

  logger lg = logger::open({notAFolder, missing, temp}, false);
  EXPECT_EQ(lg.path(), joinPath({temp, kLogFileName}));

  logger none = logger::open({notAFolder, missing}, false);
  EXPECT_EQ(none.path(), "");
  none.log("아무 데도 쓰지 않음");  // must not fail
  none.close();
}

TEST(Logger, SinkAndCloseKeepThePath) {
  test::TempDir dir;
  logger lg = logger::open({dir.path()}, false);
  LineSink sink = lg.sink();
  sink("  설치     mods/a.jar");
  lg.close();
  sink("after close");
  EXPECT_EQ(test::readFile(lg.path()), "  설치     mods/a.jar\n");
}

}  // namespace
}  // namespace tavoro
