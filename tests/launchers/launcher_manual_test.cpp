/*
 * Follows a hand-picked folder from pasted text to a usable game folder. normalizeUserPath cleans
 * the text, setupManual checks the folder behind it and returns either its path or a Korean
 * message, and the launcher's single target reaches the same kind of refusal through the global
 * chosenFolder. Environment values and folders are set up inside the tests, so the results don't
 * depend on the player's own machine.
 */
#include "launchers/launcher_manual.h"

#include <gtest/gtest.h>

#include "base/paths.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

#ifdef _WIN32
const char* kHomeVar = "USERPROFILE";
#else
const char* kHomeVar = "HOME";
#endif

TEST(NormalizeUserPath, CleansWhatPlayersPaste) {
  // Only the last part of the home path, player, takes the place of the user placeholder in the
  // expected result.
  test::ScopedEnv home(kHomeVar, joinPath({"Users", "player"}));
  test::ScopedEnv set("TAVORO_TEST_DIR", "D:\\Games");
  test::ScopedEnv empty("TAVORO_TEST_EMPTY", "");
  test::ScopedEnv unset("TAVORO_TEST_UNSET", std::nullopt);
  // The value is itself a reference, so a second round of expansion would give D:\Games instead of
  // %TAVORO_TEST_DIR%.
  test::ScopedEnv loop("TAVORO_TEST_LOOP", "%TAVORO_TEST_DIR%");
  struct Case {
    std::string in, want;
  } cases[] = {
      {"  \"C:\\Games\\mc\"  ", "C:\\Games\\mc"},
      {"'\"C:\\x\"'", "C:\\x"},
      {" \" C:\\y \" ", "C:\\y"},
      {"file://C:/Games/mc", "C:/Games/mc"},
      {"file://C:/My%20Games/mc", "C:/My Games/mc"},
      {"file://C:/a+b/%ED%83%80", "C:/a+b/타"},
      {"file://C:/100%/x", "C:/100%/x"},  // not valid percent-encoding: kept as it was
      {"FILE://C:/My%20Games", "FILE://C:/My%20Games"},
      {"C:\\Users\\<사용자ID>\\AppData\\Roaming\\.minecraft", "C:\\Users\\player\\AppData\\Roaming\\.minecraft"},
      {"%TAVORO_TEST_DIR%\\.minecraft", "D:\\Games\\.minecraft"},
      {"%TAVORO_TEST_UNSET%\\x", "%TAVORO_TEST_UNSET%\\x"},
      {"%TAVORO_TEST_EMPTY%\\x", "%TAVORO_TEST_EMPTY%\\x"},
      {"%TAVORO_TEST_LOOP%", "%TAVORO_TEST_DIR%"},  // inserted values are not expanded again
      {"100% sure", "100% sure"},
      {"%1abc%", "%1abc%"},
      {"%%TAVORO_TEST_DIR%%", "%D:\\Games%"},
      {"   ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(normalizeUserPath(c.in), c.want);
  }
}

TEST(NormalizeUserPath, PlaceholderStaysWithoutAHomeFolder) {
  test::ScopedEnv home(kHomeVar, std::nullopt);
  EXPECT_EQ(normalizeUserPath("C:\\Users\\<사용자ID>\\x"), "C:\\Users\\<사용자ID>\\x");
}

TEST(SetupManual, AcceptsGameFoldersOnly) {
  test::TempDir dir;
  const std::string empty = dir.at("empty");
  ASSERT_TRUE(createDirs(empty));
  const std::string file = dir.write("a-file", "x");
  // A single log file is enough to mark a game folder, and so is launcher_profiles.json on its
  // own.
  dir.write("only-logs/logs/latest.log", "");
  dir.write("profiles-file/launcher_profiles.json", "{}");

  EXPECT_EQ(setupManual("  ").error().text(), "폴더를 선택하지 않았습니다.");
  EXPECT_EQ(setupManual(dir.at("missing")).error().text(), "그 폴더를 찾지 못했습니다:\n" + dir.at("missing"));
  EXPECT_EQ(setupManual(file).error().text(), "그 폴더를 찾지 못했습니다:\n" + file);

  // The added quotes show that setupManual cleans its input before it looks the folder up.
  auto refused = setupManual("\"" + empty + "\"");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(),
            "게임 폴더가 아닌 것 같습니다:\n" + empty +
                "\n\n런처에서 '게임 폴더 열기' 로 열리는 폴더를 선택해 주세요.\n(versions · assets · mods 같은 것이 "
                "들어 있는 곳입니다)\n\n게임을 한 번도 실행한 적이 없다면, 먼저 한 번 실행한 뒤 다시 시도해 주세요.");
  // The check has to come before mods is created, or a refused folder would still be changed.
  EXPECT_FALSE(exists(joinPath({empty, "mods"})));

  for (const char* name : {"only-logs", "profiles-file"}) {
    SCOPED_TRACE(name);
    auto game = setupManual(dir.at(name));
    ASSERT_TRUE(game) << game.error().text();
    EXPECT_EQ(game.value(), dir.at(name));
    EXPECT_TRUE(isDir(joinPath({game.value(), "mods"})));
  }
}

TEST(ManualLauncher, OneFixedTargetThatUsesTheChosenFolder) {
  const auto targets = manualLauncher().Detect(Manifest{});
  ASSERT_EQ(targets.size(), 1u);
  const Target& t = targets[0];
  EXPECT_EQ(t.LauncherID, "manual");
  EXPECT_EQ(t.LauncherName, "직접 지정");
  EXPECT_EQ(t.Label, "내 게임 폴더를 직접 알려주기");
  EXPECT_EQ(t.Note, "목록에 내 런처가 없을 때");
  EXPECT_EQ(t.Kind, TargetKind::Manual);
  // chosenFolder is shared by the whole process, so it is set here rather than left to whatever
  // ran before.
  chosenFolder = "";
  EXPECT_EQ(t.Setup(Manifest{}).error().text(), "폴더를 선택하지 않았습니다.");
}

}  // namespace
}  // namespace tavoro
