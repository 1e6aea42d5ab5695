#include "process_kill.h"

#include <gtest/gtest.h>

#include "fake_powershell.h"
#include "platform.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using test::kPathListSeparator;

// The stand-in first on PATH, before wine's or the system's own.
class KillMinecraftTest : public testing::Test {
 protected:
  test::ScopedEnv path{"PATH", test::fakePowerShellDir() + kPathListSeparator + getEnv("PATH").value_or("")};
  test::TempDir tmp;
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
    EXPECT_EQ(killMinecraft(), c.want);
  }
}

TEST_F(KillMinecraftTest, RunsOneCommandWithoutProfile) {
  const std::string seen = tmp.at("args.txt");
  test::ScopedEnv actions("TAVORO_FAKE_PS", "argsfile:" + seen);
  EXPECT_EQ(killMinecraft(), 0);
  const std::string args = test::readFile(seen);
  // The whole script is the one argument after -Command, its quotes and backslashes intact.
  EXPECT_EQ(args.rfind("arg[0]=-NoProfile\narg[1]=-Command\narg[2]=Get-CimInstance ", 0), 0u) << args;
  EXPECT_NE(args.find("-Filter 'Name=''javaw.exe'' OR Name=''java.exe'''"), std::string::npos) << args;
  EXPECT_NE(args.find("'--accessToken|org\\.prismlauncher\\.EntryPoint|"), std::string::npos) << args;
  EXPECT_EQ(args.find("arg[3]"), std::string::npos) << args;
}

TEST_F(KillMinecraftTest, NoPowerShellOnPathIsZero) {
  test::ScopedEnv empty("PATH", tmp.path());
  EXPECT_EQ(killMinecraft(), 0);
}

}  // namespace
}  // namespace tavoro
