// The windows of the system's own controls, each on a virtual screen under wine: the test shows the window, the
// screen's picture is taken while it is open, and keys pressed on that screen answer it (see CMakeLists.txt:
// one run per window, each with its own keys). Without TAVORO_SCREEN_TEST the window tests are skipped, since
// nobody would answer them.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/platform.h"
#include "choice_row.h"
#include "launchers/launcher.h"
#include "sample_manifest.h"
#include "temp_dir.h"
#include "ui/choices.h"
#include "ui/ui_contract.h"

namespace tavoro {
namespace {

using namespace std::chrono_literals;

bool onScreen() { return !getEnv("TAVORO_SCREEN_TEST").value_or("").empty(); }

using test::row;

// Twelve rows, so the list scrolls: a blocked row greyed with its reason, the recommended row in its place with
// its badge, and the preselected row (the first installable one) picked by Enter.
TEST(ScreenNative, ChooserShowsEveryRowAndEnterPicksThePreselectedOne) {
  if (!onScreen()) GTEST_SKIP() << "needs a virtual screen and its keys";
  ChoiceItem blocked = row("CurseForge", "모드팩 · 마크 1.20.1 · Forge", true);
  blocked.Tag = "설치 불가";
  std::vector<ChoiceItem> items{blocked, row("Dawn (구 Feather)", "타보로 26.2 · 마크 26.2")};
  ChoiceItem group = row("내 프로필", "마크 26.2");
  group.Group = "마인크래프트 공식 런처";
  group.Grouped = true;
  items.push_back(group);
  ChoiceItem create = row("새로 만들기", "타보로 26.2 프로필 생성");
  create.Grouped = create.Recommended = true;
  items.push_back(create);
  for (int i = 1; i <= 7; ++i)
    items.push_back(row("Prism Launcher", "인스턴스 " + std::to_string(i) + " · 마크 26.2"));
  items.push_back(row("직접 지정", "게임 폴더를 직접 고릅니다"));
  const std::optional<Choice> got = systemChoose("타보로 설치", "사용하는 런처를 선택해 주세요", items, 1);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->ok);
  EXPECT_EQ(got->index, 1);
}

// The keys close the chooser with Escape: a cancel.
TEST(ScreenNative, ChooserClosedIsACancel) {
  if (!onScreen()) GTEST_SKIP() << "needs a virtual screen and its keys";
  const std::optional<Choice> got =
      systemChoose("타보로 설치", "사용하는 런처를 선택해 주세요", {row("직접 지정", "폴더")}, 0);
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->ok);
}

// With no launcher found the chooser says so above its one row; Enter picks it.
TEST(ScreenNative, NoLauncherChooserSaysSoAboveTheList) {
  if (!onScreen()) GTEST_SKIP() << "needs a virtual screen and its keys";
  const std::optional<Choice> got = systemChoose(
      "타보로 설치", kNoLauncherPrompt, {row("직접 지정", "내 게임 폴더를 직접 알려주기")}, 0);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->ok);
}

// Picking a blocked row shows its guide in a box (the picture), and after 확인 the list comes again with that
// row selected; the keys then cancel it.
TEST(ScreenNative, BlockedPickShowsItsGuideThenTheListAgain) {
  if (!onScreen()) GTEST_SKIP() << "needs a virtual screen and its keys";
  // The first answer is the blocked row, as a click on it gives; the second question is the real window.
  class pickBlockedFirst : public winUI {
   public:
    std::vector<int> defs;
    Choice Choose(const std::string& title, const std::string& prompt, const std::vector<ChoiceItem>& items,
                  int def) override {
      defs.push_back(def);
      if (defs.size() == 1) return {1, true};
      return systemChoose(title, prompt, items, def).value_or(Choice{});
    }
  } ui;
  Target usable;
  usable.LauncherName = "Dawn (구 Feather)";
  usable.Label = "타보로";
  Target blocked = blockedTarget("curseforge", "CurseForge", "모드팩", "/root", test::sampleManifest(), "1.20.1",
                                 "Forge");
  EXPECT_FALSE(chooseTargetUI(ui, {usable, blocked}, test::sampleManifest()));
  EXPECT_EQ(ui.defs, (std::vector<int>{0, 1}));
}

// The picker opens in the roaming folder; the keys type "game" and press Enter twice (into it, then choose it).
TEST(ScreenNative, FolderPickerGivesTheChosenFolder) {
  if (!onScreen()) GTEST_SKIP() << "needs a virtual screen and its keys";
  const std::string roaming = getEnv("APPDATA").value_or("");
  ASSERT_FALSE(roaming.empty());
  const FolderAnswer got = systemPickFolder("게임 폴더를 알려 주세요.");
  EXPECT_TRUE(got.ok);
  EXPECT_EQ(got.folder, roaming + "\\game");
}

// The steps run for a while (the picture shows one), then the result page waits for 확인.
TEST(ScreenNative, ProgressShowsTheStepsThenTheResultPage) {
  if (!onScreen()) GTEST_SKIP() << "needs a virtual screen and its keys";
  auto progress = systemProgress();
  ASSERT_NE(progress, nullptr);
  const auto end = std::chrono::steady_clock::now() + 6s;
  for (int i = 0; std::chrono::steady_clock::now() < end; i = (i + 1) % 60) {
    progress->Step(30 + i, "필요한 파일을 설치하고 있습니다",
                   "  설치     mods/tavoro-clientinfo-" + std::to_string(i) + ".jar");
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(
      progress->Done("설치 위치: 마인크래프트 공식 런처 — [타보로 26.2]\n\n타보로 준비가 끝났습니다.\n\n"
                     "마인크래프트 공식 런처에 [타보로 26.2]가 준비되었습니다.\n"
                     "런처를 열고 [타보로 26.2]를 선택하여 플레이하시면 됩니다."));
}

// The result page of a failure at once, with a long text that makes the page taller.
TEST(ScreenNative, ProgressFailurePageFitsALongText) {
  if (!onScreen()) GTEST_SKIP() << "needs a virtual screen and its keys";
  auto progress = systemProgress();
  ASSERT_NE(progress, nullptr);
  std::string report = "설치한 파일을 확인했지만 맞지 않는 파일이 남았습니다.\n";
  for (int i = 1; i <= 12; ++i) report += "  mods/tavoro-mod-" + std::to_string(i) + ".jar: 내용이 다릅니다\n";
  report += "\n관리자에게 알려 주세요.";
  EXPECT_TRUE(progress->Fail(report));
}

// The wait window stays until it is closed by the program, or until the player cancels (the keys press Escape).
TEST(ScreenNative, WaitWindowCancelIsReported) {
  if (!onScreen()) GTEST_SKIP() << "needs a virtual screen and its keys";
  std::atomic<bool> cancelled = false;
  auto window = openWaitWindow([&cancelled] { cancelled = true; });
  ASSERT_NE(window, nullptr);
  for (int i = 0; i < 200 && !cancelled; ++i) std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(cancelled);
}

}  // namespace
}  // namespace tavoro
