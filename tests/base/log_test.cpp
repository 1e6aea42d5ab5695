/*
 * Checks a logger that tries a list of folders in order and writes in the first that can take its
 * file. Opening keeps a log already there under the old name and starts an empty one, and lines
 * reach the disk as they are written. With no usable folder the logger still accepts calls and its
 * path is empty. logPointer is tested apart and turns a log path into the text that tells where it
 * is.
 */
#include "base/log.h"

#include <gtest/gtest.h>

#include "base/paths.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

TEST(Logger, StartsAFreshFileEachRunAndWritesEveryLineAtOnce) {
  test::TempDir dir;
  const std::string file = dir.at(kLogFileName);
  {
    logger first = logger::open({dir.path()});
    first.log("첫 실행 %d", 1);
  }
  logger lg = logger::open({dir.path()});
  EXPECT_EQ(lg.path(), file);
  EXPECT_EQ(test::readFile(file), "");  // truncated, not appended

  lg.log("서버: %s / 마크 %s", "타보로", "1.21.1");
  lg.line("두 줄\n메시지");
  // Read while the logger is still open: nothing may wait in a buffer.
  EXPECT_EQ(test::readFile(file), "서버: 타보로 / 마크 1.21.1\n두 줄\n메시지\n");
}

TEST(Logger, KeepsThePreviousRunsLogAsTheOldLog) {
  test::TempDir dir;
  // It takes three runs to see a replacement: the second creates the old log, and the third finds
  // one in its way.
  for (const char* run : {"첫 실행", "둘째 실행", "셋째 실행"}) {
    logger lg = logger::open({dir.path()});
    lg.line(run);
  }
  EXPECT_EQ(test::readFile(dir.at(kLogFileName)), "셋째 실행\n");
  EXPECT_EQ(test::readFile(dir.at(kOldLogFileName)), "둘째 실행\n");  // the older one replaced, not appended to
}

TEST(Logger, KeepsTheOldLogOnlyWhereItWritesTheNewOne) {
  test::TempDir dir;
  // The program's folder can't take a log: a folder carries the log's name there.
  const std::string exeFolder = dir.at("exe");
  ASSERT_TRUE(createDirs(joinPath({exeFolder, kLogFileName})));
  const std::string temp = dir.at("temp");
  ASSERT_TRUE(createDirs(temp));
  dir.write("temp/" + std::string(kLogFileName), "실패한 설치\n");

  logger lg = logger::open({exeFolder, temp});
  EXPECT_EQ(lg.path(), joinPath({temp, kLogFileName}));
  EXPECT_EQ(test::readFile(joinPath({temp, kOldLogFileName})), "실패한 설치\n");
  // The folder that carries the log's name must not be renamed to the old log's name when this
  // candidate fails.
  EXPECT_TRUE(isDir(joinPath({exeFolder, kLogFileName})));
  EXPECT_FALSE(exists(joinPath({exeFolder, kOldLogFileName})));
}

TEST(LogPointer, BareNameBesideTheProgramElseTheFullPath) {
  const std::string exe = joinPath({"/games", "타보로 설치", "TavoroInstaller.exe"});
  const std::string beside = joinPath({"/games", "타보로 설치", kLogFileName});
  const std::string inTemp = joinPath({"/tmp", kLogFileName});
  EXPECT_EQ(logPointer(beside, exe), kLogFileName);
  EXPECT_EQ(logPointer(inTemp, exe), inTemp);
  EXPECT_EQ(logPointer(inTemp, ""), inTemp);  // the program's own path unknown
  EXPECT_EQ(logPointer("", exe), "");
}

TEST(Logger, FallsBackToTheNextFolderAndWorksWithNone) {
  test::TempDir dir;
  const std::string notAFolder = dir.write("exe-folder-is-a-file", "x");
  const std::string missing = dir.at("no/such/folder");
  const std::string temp = dir.at("temp");
  ASSERT_TRUE(createDirs(temp));

  // The first two fail in different ways, one being a file and the other not existing, and open
  // goes on past both.
  logger lg = logger::open({notAFolder, missing, temp});
  EXPECT_EQ(lg.path(), joinPath({temp, kLogFileName}));

  logger none = logger::open({notAFolder, missing});
  EXPECT_EQ(none.path(), "");
  none.log("아무 데도 쓰지 않음");  // must not fail
  none.close();
}

TEST(Logger, SinkAndCloseKeepThePath) {
  test::TempDir dir;
  logger lg = logger::open({dir.path()});
  LineSink sink = lg.sink();
  sink("  설치     mods/a.jar");
  lg.close();
  // A sink may outlast close: the call is harmless and the line is dropped. The path is still
  // known afterwards, so the log can be found.
  sink("after close");
  EXPECT_EQ(test::readFile(lg.path()), "  설치     mods/a.jar\n");
}

}  // namespace
}  // namespace tavoro
