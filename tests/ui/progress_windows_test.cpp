#include "ui/progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "base/paths.h"
#include "base/platform.h"
#include "base/utf16_windows.h"
#include "base/win32.h"
#include "fake_powershell.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using namespace std::chrono_literals;

// PowerShell reads the status file with File.ReadAllText, which shares it for reading only: while it reads,
// Windows refuses both the rename over the file and a write into it. A step that comes then must still arrive.
TEST(ProgressWindows, AStepWhileTheWindowReadsStillArrives) {
  test::TempDir temp;
  test::ScopedEnv tmp("TMP", temp.path());
  test::ScopedEnv path("PATH", test::fakePowerShellDir() + test::kPathListSeparator + getEnv("PATH").value_or(""));
  // The window outlives the step and then ends on its own: the test waits for that rather than leaving the kill to
  // the destructor, because under wine a console child killed while it is still starting can leave its console
  // host holding the output pipes, and the wait for the end of its output then never returns.
  test::ScopedEnv actions("TAVORO_FAKE_PS", "sleep:1000");
  auto ui = newProgress();
  ASSERT_NE(dynamic_cast<winProgress*>(ui.get()), nullptr);
  std::string status;
  for (const auto& entry : std::filesystem::directory_iterator(fsPath(temp.path())))
    if (pathText(entry.path().filename()).starts_with("tavoro-status-")) status = pathText(entry.path());
  ASSERT_FALSE(status.empty());

  UniqueHandle reader(CreateFileW(toWide(status).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(reader) << lastErrorText("CreateFileW");
  std::thread release([&reader] {
    std::this_thread::sleep_for(40ms);
    reader.reset();
  });
  ui->Step(62, "단계", "mods/a.jar");
  release.join();
  EXPECT_EQ(test::readFile(status), "P|62|단계\nmods/a.jar");
  auto* window = dynamic_cast<winProgress*>(ui.get());
  for (int i = 0; i < 200 && window->windowAlive(); ++i) std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(window->windowAlive());
}

}  // namespace
}  // namespace tavoro
