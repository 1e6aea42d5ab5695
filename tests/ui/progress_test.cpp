#include "ui/progress.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "base/log.h"
#include "base/paths.h"
#include "base/platform.h"
#include "base/strutil.h"
#include "fake_powershell.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using namespace std::chrono_literals;
using test::kPathListSeparator;

// The stand-in first on PATH, and every temporary file in the test's own folder (tempDir() follows TMPDIR on
// POSIX, TMP on Windows), where "nothing left behind" can be checked. The record file lives elsewhere.
class ProgressTest : public testing::Test {
 protected:
  test::TempDir temp;
  test::TempDir out;
  test::ScopedEnv tmpdir{"TMPDIR", temp.path()};
  test::ScopedEnv tmp{"TMP", temp.path()};
  test::ScopedEnv path{"PATH", test::fakePowerShellDir() + kPathListSeparator + getEnv("PATH").value_or("")};
  std::string record = out.at("seen.txt");
  ProgressTest() { forgetPSWindowsGivenUp(); }
  ~ProgressTest() override { forgetPSWindowsGivenUp(); }

  // The log of this test, open while `body` runs; returns its lines.
  std::string logged(const std::function<void()>& body) {
    logger* saved = appLog;
    logger lg = logger::open({out.path()});
    appLog = &lg;
    body();
    appLog = saved;
    lg.close();
    return test::readFile(joinPath({out.path(), kLogFileName}));
  }

  std::vector<std::string> leftInTemp() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fsPath(temp.path())))
      names.push_back(pathText(entry.path().filename()));
    return names;
  }

  // The distinct status contents the stand-in read, in order.
  std::vector<std::string> seen() const {
    std::vector<std::string> records;
    const std::string all = test::readFile(record);
    std::size_t begin = 0;
    for (std::size_t end; (end = all.find('\x1e', begin)) != std::string::npos; begin = end + 1)
      records.push_back(all.substr(begin, end - begin));
    return records;
  }

  // Waits until the stand-in's process has ended on its own; false when it still runs after 10 s.
  static bool windowEnds(const winProgress& win) {
    for (auto until = std::chrono::steady_clock::now() + 10s; win.windowAlive();) {
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }

  // Waits until the stand-in has read `content`; the installer never waits for the window itself.
  bool waitSeen(const std::string& content) const {
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
      for (const auto& r : seen())
        if (r == content) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
};

TEST_F(ProgressTest, StepsThenTheResultPageWaitedForAndEveryFileRemoved) {
  struct Case {
    const char* name;
    bool done;
    std::string head;
  } cases[] = {{"Done", true, "D"}, {"Fail", false, "F"}};
  const std::string step = "P|62|필요한 파일을 설치하고 있습니다\nmods/tavoro-clientinfo.jar";
  const std::string text = "마인크래프트 공식 런처에 설치했습니다\n\n파일 12개 | 확인 완료\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The player takes a moment to close the result page.
    test::ScopedEnv actions("TAVORO_FAKE_PS", "shown;status:" + record + ";result;sleep:400");
    auto ui = newProgress();
    auto* win = dynamic_cast<winProgress*>(ui.get());
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(waitSeen(std::string(kInitialProgressRecord)));
    ui->Step(62, "필요한 파일을 설치하고 있습니다", "mods/tavoro-clientinfo.jar");
    ASSERT_TRUE(waitSeen(step));
    ui->Step(80, "A|B", "");  // a "|" in the title stays in it; the window splits at most three fields
    ASSERT_TRUE(waitSeen("P|80|A|B\n"));
    EXPECT_TRUE(win->windowAlive());

    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(c.done ? ui->Done(text) : ui->Fail(text));
    EXPECT_GE(std::chrono::steady_clock::now() - before, 400ms);
    EXPECT_FALSE(win->windowAlive());
    EXPECT_EQ(seen(), (std::vector<std::string>{std::string(kInitialProgressRecord), step, "P|80|A|B\n",
                                                c.head + "\n" + text}));
    EXPECT_TRUE(leftInTemp().empty()) << leftInTemp().front();
    std::filesystem::remove(fsPath(record));
  }
}

// However fast the steps come, the window only ever reads whole records, in the order they were written.
TEST_F(ProgressTest, TheWindowNeverReadsAHalfWrittenRecord) {
  test::ScopedEnv actions("TAVORO_FAKE_PS", "shown;status:" + record + ";result");
  auto ui = newProgress();
  ASSERT_NE(dynamic_cast<winProgress*>(ui.get()), nullptr);
  const std::string detail(3000, 'x');  // long enough for a torn read to show
  std::vector<std::string> written{std::string(kInitialProgressRecord)};
  for (int i = 0; i <= 100; ++i) {
    ui->Step(i, "단계", detail);
    written.push_back("P|" + std::to_string(i) + "|단계\n" + detail);
  }
  EXPECT_TRUE(ui->Done("끝"));
  written.push_back("D\n끝");
  const auto records = seen();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back(), "D\n끝");
  std::size_t at = 0;
  for (const auto& r : records) {
    while (at < written.size() && written[at] != r) ++at;
    ASSERT_LT(at, written.size()) << "not a record written, or out of order: " << r.substr(0, 40);
  }
  EXPECT_TRUE(leftInTemp().empty());
}

// Done and Fail count as shown only when the window confirmed its result page ("2") and exited with 0.
TEST_F(ProgressTest, AResultCountsAsShownOnlyWhenConfirmedWithExitCodeZero) {
  const struct {
    const char* name;
    std::string actions;
    bool shown;
  } cases[] = {
      {"confirmed", ";result", true},
      {"confirmed, then exit code 5", ";result;exit:5", false},
      {"read but never confirmed", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedEnv actions("TAVORO_FAKE_PS", "shown;status:" + record + c.actions);
    auto ui = newProgress();
    ASSERT_NE(dynamic_cast<winProgress*>(ui.get()), nullptr);
    EXPECT_EQ(ui->Done("요약"), c.shown);
    EXPECT_TRUE(leftInTemp().empty()) << leftInTemp().front();
    std::filesystem::remove(fsPath(record));
  }
}

// Standard input answers the close question on systems without message boxes.
class StdinFrom {
 public:
  explicit StdinFrom(const std::string& file) : saved_(dup(0)) {
    const int fd = open(file.c_str(), O_RDONLY);
    dup2(fd, 0);
    close(fd);
  }
  ~StdinFrom() {
    dup2(saved_, 0);
    close(saved_);
  }

 private:
  int saved_;
};

// The player closed the window during the installation: before placing began the close question decides (예
// stops, 아니요 goes on in the system's window, none here); once placing began nothing is asked.
TEST_F(ProgressTest, AClosedWindowAsksWhetherToStopUntilPlacingBegins) {
  if (!systemFolder().empty()) GTEST_SKIP() << "on Windows the replacement is a real window, tried on a screen";
  const struct {
    const char* name;
    bool placing;
    std::string answer;
    bool stop;
  } cases[] = {
      {"예 before placing", false, "y\n", true},
      {"아니요 before placing", false, "n\n", false},
      {"after placing began", true, "y\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string answers = out.at("answers.txt");
    ASSERT_TRUE(writeFile(answers, c.answer));
    test::ScopedEnv actions("TAVORO_FAKE_PS", "shown;exit:0");
    bool stop = false;
    const std::string log = logged([&] {
      StdinFrom input(answers);
      auto ui = newProgress();
      auto* win = dynamic_cast<winProgress*>(ui.get());
      ASSERT_NE(win, nullptr);
      if (c.placing) ui->PlacingBegins();
      ASSERT_TRUE(windowEnds(*win));
      ui->Step(50, "단계", "");
      stop = ui->StopRequested();
      EXPECT_FALSE(ui->Done("요약"));  // no window is left to show it: the caller's box does
    });
    EXPECT_EQ(stop, c.stop);
    EXPECT_EQ(log.find("진행 창이 닫혀 Windows 기본 창으로 이어서 보여 줍니다") != std::string::npos, !c.stop) << log;
    EXPECT_TRUE(leftInTemp().empty()) << leftInTemp().front();
    std::filesystem::remove(fsPath(joinPath({out.path(), kLogFileName})));
  }
}

// A window not on screen by its deadline is ended, whether the next step or the result finds it so; the run
// then gives up on PowerShell windows, and says so once.
TEST_F(ProgressTest, AWindowNotShownByItsDeadlineIsEndedAndLaterWindowsGoNative) {
  if (!systemFolder().empty()) GTEST_SKIP() << "on Windows the replacement is a real window, tried on a screen";
  for (const bool resultFirst : {false, true}) {
    SCOPED_TRACE(resultFirst ? "the result finds it" : "a step finds it");
    forgetPSWindowsGivenUp();
    test::ScopedEnv actions("TAVORO_FAKE_PS", "sleep:20000");
    const auto began = std::chrono::steady_clock::now();
    const std::string log = logged([&] {
      auto ui = newProgress(300ms);
      auto* win = dynamic_cast<winProgress*>(ui.get());
      ASSERT_NE(win, nullptr);
      if (!resultFirst) {
        std::this_thread::sleep_for(400ms);
        ui->Step(40, "단계", "");
        EXPECT_FALSE(win->windowAlive());
      }
      EXPECT_FALSE(ui->Done("요약"));
      EXPECT_TRUE(psWindowsGivenUp());
      // The next window of the run is not even tried.
      EXPECT_EQ(dynamic_cast<winProgress*>(newProgress().get()), nullptr);
    });
    EXPECT_LT(std::chrono::steady_clock::now() - began, 10s);
    EXPECT_EQ(log,
              "[창 오류] 진행 창을 띄우지 못했습니다: 창이 45초 안에 화면에 뜨지 않았습니다 (보안 프로그램 차단 의심)\n"
              "  이후의 창은 모두 Windows 기본 창으로 보여 줍니다\n");
    EXPECT_TRUE(leftInTemp().empty()) << leftInTemp().front();
    std::filesystem::remove(fsPath(joinPath({out.path(), kLogFileName})));
  }
}

// A status record that can't be written ends the window instead of leaving it on a stale step.
TEST_F(ProgressTest, AStatusRecordThatCantBeWrittenEndsTheWindow) {
  if (!systemFolder().empty()) GTEST_SKIP() << "on Windows the replacement is a real window, tried on a screen";
  test::ScopedEnv actions("TAVORO_FAKE_PS", "shown;sleep:20000");
  const std::string log = logged([&] {
    auto ui = newProgress();
    auto* win = dynamic_cast<winProgress*>(ui.get());
    ASSERT_NE(win, nullptr);
    // A folder in the status file's place: neither a rename nor a write can replace it.
    for (const auto& name : leftInTemp())
      if (startsWith(name, "tavoro-status-")) {
        const std::string status = joinPath({temp.path(), name});
        std::filesystem::remove(fsPath(status));
        std::filesystem::create_directory(fsPath(status));
      }
    ui->Step(40, "단계", "");
    EXPECT_FALSE(win->windowAlive());
    EXPECT_FALSE(ui->Done("요약"));
  });
  EXPECT_EQ(log.rfind("[창 오류] 진행 창을 띄우지 못했습니다: 상태 파일을 쓰지 못했습니다 (", 0), 0u) << log;
}

// A PowerShell that ends without its window ever on screen has shown the player nothing: that is logged as a
// window failure and the system's own display takes over (none here, so the result is left to the caller).
TEST_F(ProgressTest, AWindowThatNeverShowedIsLoggedAndReplaced) {
  if (!systemFolder().empty()) GTEST_SKIP() << "on Windows the replacement is a real window, tried on a screen";
  test::ScopedEnv actions("TAVORO_FAKE_PS", "exit:0");
  const std::string log = logged([&] {
    auto ui = newProgress();
    auto* win = dynamic_cast<winProgress*>(ui.get());
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(windowEnds(*win));
    ui->Step(50, "단계", "");
    EXPECT_FALSE(ui->Done("요약"));
  });
  EXPECT_EQ(log,
            "[창 오류] 진행 창을 띄우지 못했습니다: 창이 화면에 뜨지 않은 채 끝났습니다\n"
            "  이후의 창은 모두 Windows 기본 창으로 보여 줍니다\n");
  EXPECT_TRUE(leftInTemp().empty()) << leftInTemp().front();
}

TEST_F(ProgressTest, WithoutPowerShellNothingIsShownAndNothingLeft) {
  if (!systemFolder().empty()) GTEST_SKIP() << "Windows always has PowerShell in its system folder";
  test::ScopedEnv noPath("PATH", out.path());
  auto ui = newProgress();
  EXPECT_NE(dynamic_cast<noProgress*>(ui.get()), nullptr);
  EXPECT_TRUE(leftInTemp().empty()) << leftInTemp().front();
}

// An installation that ends without Done or Fail (a fault in the caller) still ends the window and its files.
TEST_F(ProgressTest, DroppedWithoutResultEndsTheWindow) {
  test::ScopedEnv actions("TAVORO_FAKE_PS", "sleep:30000");
  const auto before = std::chrono::steady_clock::now();
  {
    auto ui = newProgress();
    ASSERT_NE(dynamic_cast<winProgress*>(ui.get()), nullptr);
    ui->Step(10, "단계", "");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
  EXPECT_TRUE(leftInTemp().empty()) << leftInTemp().front();
}

}  // namespace
}  // namespace tavoro
