/*
 * Checks that environment values come back from getEnv unchanged, with an unset variable kept
 * apart from an empty one, and that the process's own path and temporary folder name things that
 * exist on disk.
 */
#include "base/platform.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/paths.h"
#include "scoped_env.h"

namespace tavoro {
namespace {

TEST(GetEnvWindows, TellsUnsetFromEmptyAndKeepsKoreanAndLongValues) {
  const std::string longValue(5000, 'v');  // past the first buffer
  const std::optional<std::string> cases[] = {std::nullopt, "", "C:\\Users\\홍길동\\AppData\\Roaming", longValue};
  for (const auto& value : cases) {
    // The cut to 40 bytes keeps the 5000-character value from flooding a failure message.
    SCOPED_TRACE(value ? value->substr(0, 40) : "unset");
    test::ScopedEnv env("TAVORO_TEST_VALUE", value);
    EXPECT_EQ(getEnv("TAVORO_TEST_VALUE"), value);
  }
}

TEST(ProcessPaths, ExecutableAndTemporaryFolderExist) {
  const std::string exe = exePath();
  EXPECT_TRUE(exe.ends_with("\\tavoro_tests.exe")) << exe;
  EXPECT_TRUE(std::filesystem::is_regular_file(fsPath(exe))) << exe;

  const std::string tmp = tempDir();
  EXPECT_FALSE(tmp.ends_with("\\")) << tmp;
  EXPECT_TRUE(std::filesystem::is_directory(fsPath(tmp))) << tmp;
}

}  // namespace
}  // namespace tavoro
