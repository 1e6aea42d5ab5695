#include "app/crash.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "base/paths.h"
#include "base/platform.h"
#include "base/win32.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

class SilentUI : public consoleUI {
 public:
  void Error(const std::string&, const std::string&) override {}
};

// Runs `crash` in a child with the guard armed and returns the log the child left. The child runs this test
// again from the start, so the folder must have a name both agree on.
template <class F>
std::string crashLog(const std::string& name, F crash) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string folder = joinPath({tempDir(), name});
  EXPECT_TRUE(createDirs(folder));
  EXPECT_EXIT(
      {
        SilentUI ui;
        logger lg = logger::open({folder});
        crashGuard guard(ui, lg);
        crash();
      },
      testing::ExitedWithCode(kExitCrash), "");
  const std::string log = test::readFile(joinPath({folder, kLogFileName}));
  std::filesystem::remove_all(fsPath(folder));
  return log;
}

TEST(CrashWindowsDeathTest, AccessViolationNamesTheCodeTheModuleAndTheStack) {
  const std::string log = crashLog("tavoro-crash-av-test", [] {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  });
  EXPECT_EQ(log.rfind("[충돌] 예외 0xC0000005 (주소 tavoro_tests.exe+0x", 0), 0u) << log;
  EXPECT_NE(log.find("\ntavoro_tests.exe+0x"), std::string::npos) << log;  // frames of our own code
}

DWORD WINAPI throwingThread(void*) { throw std::runtime_error("스레드에서 던짐"); }

// GCC's C++ exceptions travel as SEH exceptions, and one that nothing catches comes to the fault filter first
// (a plain Windows thread has no C++ frame that would catch it). It must still reach the terminate handler
// with its own text instead of being reported as an anonymous exception code.
TEST(CrashWindowsDeathTest, AnExceptionNobodyCatchesKeepsItsText) {
  const std::string log = crashLog("tavoro-crash-thread-test", [] {
    const UniqueHandle thread(CreateThread(nullptr, 0, throwingThread, nullptr, 0, nullptr));
    WaitForSingleObject(thread.get(), INFINITE);
  });
  EXPECT_EQ(log.rfind("[충돌] 스레드에서 던짐\n", 0), 0u) << log;
}

}  // namespace
}  // namespace tavoro
