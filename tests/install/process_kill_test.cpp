#include "install/process_kill.h"

#include <gtest/gtest.h>

#include "base/platform.h"
#include "fake_powershell.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using test::kPathListSeparator;

// The stand-in first on PATH, before wine's or the system's own.
class KillMinecraftTest : public testing::Test {
 protected:
  int kill(std::chrono::milliseconds limit = kKillMinecraftLimit) {
    return killMinecraft([this](const std::string& line) { lines.push_back(line); }, limit);
  }

  test::ScopedEnv path{"PATH", test::fakePowerShellDir() + kPathListSeparator + getEnv("PATH").value_or("")};
  test::TempDir tmp;
  std::vector<std::string> lines;
};

TEST_F(KillMinecraftTest, CountsTheIdsPowerShellPrints) {
  struct Case {
    const char* name;
    std::string actions;
    int want;
  } cases[] = {
      {"two game clients", "out:4120;out:7788", 2},
      {"line ends of a Windows console and blank lines", "out:4120\r;out:;out:  \r;out: 7788 \r;out:", 2},
      {"no game running", "", 0},
      {"the query failed after printing", "out:4120;err:Get-CimInstance: access denied;exit:1", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedEnv actions("TAVORO_FAKE_PS", c.actions);
    EXPECT_EQ(kill(), c.want);
  }
  EXPECT_TRUE(lines.empty());
}

// A query that hangs is ended at the limit and counts as nothing closed, even when it printed ids before.
TEST_F(KillMinecraftTest, AHungPowerShellIsEndedAtTheLimit) {
  test::ScopedEnv actions("TAVORO_FAKE_PS", "out:4120;sleep:20000");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(kill(std::chrono::milliseconds(2000)), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(lines, std::vector<std::string>{
                       "실행 중인 마인크래프트를 닫는 PowerShell이 2초 안에 끝나지 않아 멈추고 계속합니다"});
}

TEST_F(KillMinecraftTest, RunsOneCommandWithoutProfile) {
  const std::string seen = tmp.at("args.txt");
  test::ScopedEnv actions("TAVORO_FAKE_PS", "argsfile:" + seen);
  EXPECT_EQ(kill(), 0);
  const std::string args = test::readFile(seen);
  // The whole script is the one argument after -Command, its quotes and backslashes intact.
  EXPECT_EQ(args.rfind("arg[0]=-NoProfile\narg[1]=-Command\narg[2]=Get-CimInstance ", 0), 0u) << args;
  EXPECT_NE(args.find("-Filter 'Name=''javaw.exe'' OR Name=''java.exe'''"), std::string::npos) << args;
  EXPECT_NE(args.find("'--accessToken|org\\.prismlauncher\\.EntryPoint|"), std::string::npos) << args;
  EXPECT_EQ(args.find("arg[3]"), std::string::npos) << args;
}

TEST_F(KillMinecraftTest, NoPowerShellOnPathIsZero) {
  test::ScopedEnv empty("PATH", tmp.path());
  EXPECT_EQ(kill(), 0);
}

}  // namespace
}  // namespace tavoro
