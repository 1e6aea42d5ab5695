// The windows of the system's own controls, each on a virtual screen under wine: the test shows the window, the
// screen's picture is taken while it is open, and keys pressed on that screen answer it (see CMakeLists.txt:
// one run per window, each with its own keys). Without TAVORO_SCREEN_TEST the window tests are skipped, since
// nobody would answer them.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/platform.h"
#include "base/subprocess.h"
#include "base/win32.h"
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

// The result page of a failure at once, with the long text of a verify failure of eight problems: the page is
// capped to the screen's work area, the text scrolls inside it and 확인 stays on screen (the pictures are taken
// at 1024×768, 1366×768 and 1920×1080).
TEST(ScreenNative, ProgressFailurePageFitsALongText) {
  if (!onScreen()) GTEST_SKIP() << "needs a virtual screen and its keys";
  auto progress = systemProgress();
  ASSERT_NE(progress, nullptr);
  std::string report = "설치는 진행되었으나 확인 결과 일부 파일이 올바르지 않습니다.\n\n";
  for (int i = 1; i <= 8; ++i) report += "- mods/tavoro-mod-" + std::to_string(i) + ".jar: 내용이 다릅니다\n";
  report += "외 4개\n\n자동으로 한 번 더 내려받았으나 해결되지 않았습니다.\n\n확인해 주세요\n"
            "- 백신 프로그램이 파일을 격리했을 수 있습니다. 백신의 격리함을 확인해 주세요\n"
            "- 런처가 켜져 있으면 파일을 바꾸거나 지울 수 있습니다. 런처를 닫고 다시 실행해 주세요\n"
            "- 폴더에 쓰기 권한이 없거나 디스크 공간이 부족할 수 있습니다\n\n자세한 내용: TavoroInstaller.log";
  EXPECT_TRUE(progress->Fail(report));
}

// The player closes the progress window before placing began: the close question is in the picture, and its
// answer comes from the keys: "y" stops (the window is gone), "n" keeps the window, whose result page then
// waits for Enter.
void closeDuringProgress(bool stop) {
  auto progress = systemProgress();
  ASSERT_NE(progress, nullptr);
  progress->Step(40, "필요한 파일을 받고 있습니다", "받는 중 1.5 MB / 20.0 MB");
  HWND window = FindWindowW(L"TavoroProgressWindow", nullptr);
  ASSERT_NE(window, nullptr);
  PostMessageW(window, WM_CLOSE, 0, 0);
  for (auto until = std::chrono::steady_clock::now() + 8s; std::chrono::steady_clock::now() < until;) {
    if (progress->StopRequested()) break;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(progress->StopRequested(), stop);
  // The window closes right after the stop is recorded, on its own thread: give it a moment to go.
  for (auto until = std::chrono::steady_clock::now() + 5s; stop && IsWindow(window) != FALSE &&
                                                           std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(50ms);
  EXPECT_EQ(IsWindow(window) != FALSE, !stop);
  if (!stop) {
    EXPECT_TRUE(progress->Done("설치가 끝났습니다."));
  }
}

TEST(ScreenNative, ProgressCloseQuestionYesStops) {
  if (!onScreen()) GTEST_SKIP() << "needs a virtual screen and its keys";
  closeDuringProgress(true);
}

TEST(ScreenNative, ProgressCloseQuestionNoGoesOn) {
  if (!onScreen()) GTEST_SKIP() << "needs a virtual screen and its keys";
  closeDuringProgress(false);
}

// A high-contrast colour scheme (black, as the system's own high-contrast themes set it): the list, its rows,
// the selection and the buttons follow the system's colours. Wine always reports high contrast as off
// (SPI_GETHIGHCONTRAST), so the picture shows the scheme without the switch; on Windows the badges and the
// greyed rows then take the system's colours too. The scheme is restored afterwards.
TEST(ScreenNative, HighContrastSchemeChooser) {
  if (!onScreen()) GTEST_SKIP() << "needs a virtual screen and its keys";
  constexpr int kCount = 7;
  const int elements[kCount] = {COLOR_WINDOW,  COLOR_WINDOWTEXT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT,
                                COLOR_BTNFACE, COLOR_BTNTEXT,    COLOR_GRAYTEXT};
  const COLORREF scheme[kCount] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(26, 235, 255), RGB(0, 0, 0),
                                   RGB(0, 0, 0), RGB(255, 255, 255), RGB(63, 242, 63)};
  struct Restore {
    const int* elements;
    COLORREF saved[kCount];
    ~Restore() { SetSysColors(kCount, elements, saved); }
  } restore{elements, {}};
  for (int i = 0; i < kCount; ++i) restore.saved[i] = GetSysColor(elements[i]);
  ASSERT_TRUE(SetSysColors(kCount, elements, scheme));
  ChoiceItem blocked = row("CurseForge", "모드팩 · 마크 1.20.1 · Forge", true);
  blocked.Tag = "설치 불가";
  ChoiceItem create = row("마인크래프트 공식 런처 — 새로 만들기", "타보로 26.2 프로필 생성");
  create.Recommended = true;
  const std::optional<Choice> got = systemChoose(
      "타보로 설치", "사용하는 런처를 선택해 주세요", {row("Dawn (구 Feather)", "타보로 26.2 · 마크 26.2"), create, blocked}, 0);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->ok);
}

// The chooser at 150 % (144 DPI). The screen's DPI is read when a process starts, so the test sets it for new
// processes and runs itself again, as DPI-aware as the installer's manifest makes the installer; the setting
// is put back once that process has ended.
TEST(ScreenNative, DpiChooserAt150Percent) {
  if (!onScreen()) GTEST_SKIP() << "needs a virtual screen and its keys";
  if (getEnv("TAVORO_DPI_CHILD")) {
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    ASSERT_EQ(GetDpiForSystem(), 144u);
    ChoiceItem blocked = row("CurseForge", "모드팩 · 마크 1.20.1 · Forge", true);
    blocked.Tag = "설치 불가";
    ChoiceItem create = row("마인크래프트 공식 런처 — 새로 만들기", "타보로 26.2 프로필 생성");
    create.Recommended = true;
    const std::optional<Choice> got = systemChoose(
        "타보로 설치", "사용하는 런처를 선택해 주세요", {row("Dawn (구 Feather)", "타보로 26.2 · 마크 26.2"), create, blocked}, 0);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok);
    return;
  }
  HKEY desktop = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &desktop),
            ERROR_SUCCESS);
  DWORD saved = 0, size = sizeof saved;
  const bool had = RegQueryValueExW(desktop, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&saved), &size) ==
                   ERROR_SUCCESS;
  struct Restore {
    HKEY key;
    bool had;
    DWORD saved;
    ~Restore() {
      if (had)
        RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&saved), sizeof saved);
      else
        RegDeleteValueW(key, L"LogPixels");
      RegCloseKey(key);
    }
  } restore{desktop, had, saved};
  const DWORD dpi = 144;
  ASSERT_EQ(RegSetValueExW(desktop, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi),
            ERROR_SUCCESS);
  Command child;
  child.program = exePath();
  child.args = {"--gtest_filter=ScreenNative.DpiChooserAt150Percent"};
  child.env = {{"TAVORO_DPI_CHILD", "1"}};
  const Result<Finished> ran = runProcess(child, 60s);
  ASSERT_TRUE(ran) << ran.error().text();
  EXPECT_EQ(ran.value().exitCode, 0) << ran.value().out;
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
