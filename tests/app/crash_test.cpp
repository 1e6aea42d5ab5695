#include "app/crash.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

#include <filesystem>

#include "base/paths.h"
#include "base/platform.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

// Shows the crash box on standard error, where the death test can see it.
class StderrUI : public consoleUI {
 public:
  void Error(const std::string& title, const std::string& message) override {
    std::fprintf(stderr, "[%s]\n%s\n", title.c_str(), message.c_str());
  }
};

TEST(CrashMessage, NamesWhereTheLogIs) {
  const std::string intro =
      "예상하지 못한 문제로 설치 프로그램을 종료합니다.\n\n아래 파일을 운영진에게 보내 주시면 원인을 확인하겠습니다.\n";
  EXPECT_EQ(crashMessage("C:\\Temp\\TavoroInstaller.log"), intro + "C:\\Temp\\TavoroInstaller.log");
  EXPECT_EQ(crashMessage(""), intro + "설치 프로그램이 있는 폴더의 TavoroInstaller.log");
}

[[noreturn]] void throwFromDeepInside() noexcept(false) { throw std::runtime_error("깨진 상태"); }

// A noexcept frame turns the throw into a terminate call, just as an exception nobody catches does.
void uncaught() noexcept { throwFromDeepInside(); }

TEST(CrashGuardDeathTest, UncaughtExceptionIsLoggedShownAndEndsWithTwo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The dying child runs this test again from the start, so the log folder must have a name both agree on.
  const std::string folder = joinPath({tempDir(), "tavoro-crash-test"});
  ASSERT_TRUE(createDirs(folder));
  EXPECT_EXIT(
      {
        StderrUI ui;
        logger lg = logger::open({folder});
        crashGuard guard(ui, lg);
        uncaught();
      },
      testing::ExitedWithCode(2), "설치 프로그램 오류");
  const std::string log = test::readFile(joinPath({folder, kLogFileName}));
  std::filesystem::remove_all(fsPath(folder));
  EXPECT_EQ(log.rfind("[충돌] 깨진 상태\n", 0), 0u) << log;
  EXPECT_GT(log.size(), std::string("[충돌] 깨진 상태\n").size() + 1);  // the call stack follows
}

// A real access violation on Windows; elsewhere the signal itself, which the sanitizer builds let through.
void fault() {
#ifdef _WIN32
  volatile int* nowhere = nullptr;
  *nowhere = 1;
#else
  std::raise(SIGSEGV);
#endif
}

TEST(CrashGuardDeathTest, HardwareFaultWithoutLogFileNamesTheInstallerFolder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        StderrUI ui;
        logger lg = logger::open({});
        crashGuard guard(ui, lg);
        fault();
      },
      testing::ExitedWithCode(2), "설치 프로그램이 있는 폴더의 TavoroInstaller.log");
}

}  // namespace
}  // namespace tavoro
