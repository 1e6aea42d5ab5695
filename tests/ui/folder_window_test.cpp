#include "ui/folder_window.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "base/platform.h"
#include "base/strutil.h"
#include "fake_window.h"
#include "ui/ui.h"

namespace tavoro {
namespace {

using test::readFile;

class FolderWindowTest : public test::FakeWindowTest {
 protected:
  FolderOutcome ask(const std::string& actions, const std::string& preview = "", const EnvEntries& env = {}) {
    test::ScopedEnv fake("TAVORO_FAKE_PS", "shown;" + actions);  // a window on screen, as the watchdog expects
    return psAskFolder("타보로 설치", "게임 폴더를 알려 주세요.\n\n예)  C:\\게임", preview, env);
  }
};

// The window writes its answer as UTF-8 bytes; they must arrive unchanged, Korean folder names included.
TEST_F(FolderWindowTest, AnswerIsTheTrimmedLastLineAndEmptyIsACancel) {
  const struct {
    const char* actions;
    FolderAnswer want;
  } cases[] = {
      {"out:D:\\게임\\마인크래프트 폴더", {"D:\\게임\\마인크래프트 폴더", true}},
      {"out:  C:\\Users\\홍길동\\.minecraft  \r", {"C:\\Users\\홍길동\\.minecraft", true}},
      {"", {"", false}},            // cancelled: nothing written
      {"out:", {"", false}},        // OK on an empty box
      {"out:   \t", {"", false}},  // only blanks
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.actions);
    const FolderOutcome got = ask(c.actions);
    ASSERT_FALSE(got.failed) << got.failed->error.text();
    EXPECT_EQ(got.answer.folder, c.want.folder);
    EXPECT_EQ(got.answer.ok, c.want.ok);
  }
  EXPECT_TRUE(leftOver().empty());
}

TEST_F(FolderWindowTest, WindowGetsTitlePromptAndIconsWhichAreGoneAfterwards) {
  ASSERT_FALSE(ask("envlog:" + envLog + ";out:C:\\x").failed);
  ASSERT_FALSE(ask("envlog:" + envLog, records.at("f.png"), {{"TAVORO_SCALE", "2"}, {"TAVORO_PREVIEW_TEXT", "C:\\예"}})
                   .failed);
  const auto seen = seenWindows();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(names(seen[0]),
            (std::vector<std::string>{"TAVORO_ICON", "TAVORO_ICON_PNG", "TAVORO_PROMPT", "TAVORO_SHOWN", "TAVORO_TITLE"}));
  EXPECT_EQ(seen[0].env.at("TAVORO_TITLE").value, "타보로 설치");
  EXPECT_EQ(seen[0].env.at("TAVORO_PROMPT").value, "게임 폴더를 알려 주세요.\\n\\n예)  C:\\게임");  // as logged
  EXPECT_TRUE(seen[0].env.at("TAVORO_ICON").isFile && seen[0].env.at("TAVORO_ICON_PNG").isFile);
  EXPECT_TRUE(seen[0].script.isFile);
  EXPECT_TRUE(startsWith(baseName(seen[0].script.value), "tavoro-folder-"));
  EXPECT_EQ(names(seen[1]),
            (std::vector<std::string>{"TAVORO_ICON", "TAVORO_ICON_PNG", "TAVORO_PREVIEW", "TAVORO_PREVIEW_TEXT",
                                      "TAVORO_PROMPT", "TAVORO_SCALE", "TAVORO_TITLE"}));
  EXPECT_EQ(seen[1].env.at("TAVORO_PREVIEW_TEXT").value, "C:\\예");
  EXPECT_TRUE(leftOver().empty());
}

// The system's picker takes over; its stand-in here reads the folder from standard input, which is empty.
TEST_F(FolderWindowTest, WindowThatFailsIsLoggedAndThePickerTakesOver) {
  if (!systemFolder().empty()) GTEST_SKIP() << "on Windows the picker is a real window, tried on a screen";
  logger* saved = appLog;
  logger lg = logger::open({records.path()});
  appLog = &lg;
  test::ScopedEnv fake("TAVORO_FAKE_PS", "err:no forms;exit:1");
  const FolderAnswer got = winUI().AskFolder("타보로 설치", "?");
  appLog = saved;
  lg.close();
  EXPECT_FALSE(got.ok);
  EXPECT_EQ(got.folder, "");
  EXPECT_EQ(readFile(joinPath({records.path(), kLogFileName})),
            "[창 오류] 폴더 입력 창을 띄우지 못했습니다: PowerShell 종료 코드 1\n"
            "  PowerShell 오류 출력: no forms\n"
            "  대신 Windows 기본 창으로 보여 줍니다\n");
  EXPECT_TRUE(leftOver().empty());
}

}  // namespace
}  // namespace tavoro
