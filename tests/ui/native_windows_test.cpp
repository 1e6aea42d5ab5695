// The windows of the system's own controls, each on a virtual screen under wine: the test shows the window, the
// screen's picture is taken while it is open, and keys pressed on that screen answer it (see CMakeLists.txt:
// one run per window, each with its own keys). Without TAVORO_SCREEN_TEST the window tests are skipped, since
// nobody would answer them.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <thread>
#include <utility>

#include "base/platform.h"
#include "base/subprocess.h"
#include "base/win32.h"
#include "choice_row.h"
#include "launchers/launcher.h"
#include "sample_manifest.h"
#include "temp_dir.h"
#include "ui/choices.h"
#include "ui/native_ui_windows.h"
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

// --- DPI ---

// What the checks read of a window: its frame and, for each visible control, its place in the client area and
// its font.
struct ControlShape {
  RECT box{};
  HGDIOBJ font = nullptr;
  LONG fontHeight = 0;  // the font's lfHeight, negative: the character height
};
struct WindowShape {
  RECT frame{};
  std::map<HWND, ControlShape> controls;
};

WindowShape shapeOf(HWND window) {
  WindowShape shape;
  GetWindowRect(window, &shape.frame);
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    ControlShape& control = shape.controls[c];
    GetWindowRect(c, &control.box);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&control.box), 2);
    control.font = reinterpret_cast<HGDIOBJ>(SendMessageW(c, WM_GETFONT, 0, 0));
    LOGFONTW font{};
    if (control.font && GetObjectW(control.font, sizeof font, &font)) control.fontHeight = font.lfHeight;
  }
  return shape;
}

LONG messageFontHeight(UINT dpi) {
  LOGFONTW font{};
  const GdiObject made = messageFont(dpi);
  GetObjectW(made.get(), sizeof font, &font);
  return font.lfHeight;
}

// The window is laid out for the DPI GetDpiForWindow reports: a control carries the message font of that DPI.
bool laidOutAtItsDpi(HWND window) {
  const LONG expected = messageFontHeight(GetDpiForWindow(window));
  for (const auto& [hwnd, control] : shapeOf(window).controls)
    if (control.fontHeight == expected) return true;
  return false;
}

// The first window of `windowClass` (with a control titled `child` when given) once it is there and its thread
// has finished what it was doing (a message sent to it is answered from its message loop only); null after 20 s.
HWND waitForWindow(const wchar_t* windowClass, const wchar_t* child = nullptr) {
  for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
    if (HWND w = FindWindowW(windowClass, nullptr); w && (!child || FindWindowExW(w, nullptr, nullptr, child))) {
      SendMessageW(w, WM_NULL, 0, 0);
      return w;
    }
    std::this_thread::sleep_for(50ms);
  }
  return nullptr;
}

// The rectangle the system would suggest for a move to `to` DPI: the client area scaled inside the frame the
// window has (wine draws every frame at the system's DPI), centred on the work area.
RECT suggestedAt(HWND window, UINT from, UINT to) {
  RECT client{}, frame{};
  GetClientRect(window, &client);
  GetWindowRect(window, &frame);
  frame.right += MulDiv(client.right, static_cast<int>(to), static_cast<int>(from)) - client.right;
  frame.bottom += MulDiv(client.bottom, static_cast<int>(to), static_cast<int>(from)) - client.bottom;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  const int left = work.left + (work.right - work.left - w) / 2, top = work.top + (work.bottom - work.top - h) / 2;
  return {left, top, left + w, top + h};
}

// `b` is `a` scaled by to/from, give or take the rounding of each design pixel.
void expectScaled(LONG a, LONG b, UINT from, UINT to, const char* what) {
  EXPECT_NEAR(b, MulDiv(a, static_cast<int>(to), static_cast<int>(from)), 3) << what;
}

// Sends WM_DPICHANGED 96 → 144 with a suggested rectangle, then back, and checks that the window took each
// rectangle, that every control moved and grew by the scale with fonts for the new DPI, and that the fonts of
// the old DPI were freed. On a window whose height follows wrapped text (the result page) the height, and what
// lies below the text, are not scaled exactly.
void expectFollowsDpiChange(HWND window, bool heightFollowsText) {
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(laidOutAtItsDpi(window));
  const WindowShape before = shapeOf(window);
  ASSERT_FALSE(before.controls.empty());
  for (const auto& [from, to] : {std::pair{96u, 144u}, std::pair{144u, 96u}}) {
    SCOPED_TRACE(std::to_string(from) + " → " + std::to_string(to));
    const WindowShape old = shapeOf(window);
    const RECT suggested = suggestedAt(window, from, to);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    const WindowShape now = shapeOf(window);
    EXPECT_EQ(now.frame.left, suggested.left);
    EXPECT_EQ(now.frame.top, suggested.top);
    EXPECT_EQ(now.frame.right, suggested.right);
    if (!heightFollowsText) {
      EXPECT_EQ(now.frame.bottom, suggested.bottom);
    }
    RECT client{};
    GetClientRect(window, &client);
    ASSERT_EQ(now.controls.size(), old.controls.size());
    for (const auto& [hwnd, was] : old.controls) {
      ASSERT_TRUE(now.controls.count(hwnd));
      const ControlShape& is = now.controls.at(hwnd);
      expectScaled(was.box.left, is.box.left, from, to, "left");
      expectScaled(was.box.right, is.box.right, from, to, "right");
      if (!heightFollowsText) {
        expectScaled(was.box.top, is.box.top, from, to, "top");
        expectScaled(was.box.bottom, is.box.bottom, from, to, "bottom");
      }
      EXPECT_LE(is.box.bottom, client.bottom) << "a control below the client area";
      if (!was.font) continue;
      EXPECT_NE(is.font, was.font);
      EXPECT_EQ(GetObjectType(was.font), 0u) << "the old DPI's font is still there";
      EXPECT_NEAR(static_cast<double>(is.fontHeight) / was.fontHeight, static_cast<double>(to) / from, 0.2);
    }
    if (HWND list = FindWindowExW(window, nullptr, L"ListBox", nullptr)) {
      EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), scaled(50, to));
    }
  }
  const WindowShape after = shapeOf(window);
  if (!heightFollowsText) {
    EXPECT_EQ(after.frame.bottom - after.frame.top, before.frame.bottom - before.frame.top);
  }
}

// Each native window follows a move to a monitor of 150 % and back: the wait window, the progress page, the
// result page, then the chooser, which stays for the picture at 150 % until the keys press Escape.
TEST(ScreenNative, DpiChangeRelaysEveryWindow) {
  if (!onScreen()) GTEST_SKIP() << "needs a virtual screen and its keys";
  {
    auto wait = openWaitWindow([] {});
    ASSERT_NE(wait, nullptr);
    expectFollowsDpiChange(FindWindowW(L"TavoroWaitWindow", nullptr), false);
  }
  {
    auto progress = systemProgress();
    ASSERT_NE(progress, nullptr);
    progress->Step(40, "필요한 파일을 받고 있습니다", "받는 중 1.5 MB / 20.0 MB");
    HWND window = FindWindowW(L"TavoroProgressWindow", nullptr);
    expectFollowsDpiChange(window, false);
    std::string report = "설치에 실패했습니다.\n\n";
    for (int i = 1; i <= 60; ++i) report += "- mods/tavoro-mod-" + std::to_string(i) + ".jar: 내용이 다릅니다\n";
    std::thread fail([&progress, &report] { progress->Fail(report); });
    expectFollowsDpiChange(waitForWindow(L"TavoroProgressWindow", L"확인"), true);
    PostMessageW(window, WM_CLOSE, 0, 0);
    fail.join();
  }
  std::optional<Choice> got;
  std::thread choose([&got] {
    got = systemChoose(
        "타보로 설치", "사용하는 런처를 선택해 주세요",
        {row("Dawn (구 Feather)", "타보로 26.2 · 마크 26.2"), row("직접 지정", "게임 폴더를 직접 고릅니다")}, 0);
  });
  HWND chooser = waitForWindow(L"TavoroChoiceDialog");
  expectFollowsDpiChange(chooser, false);
  const RECT to144 = suggestedAt(chooser, 96, 144);
  SendMessageW(chooser, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&to144));
  choose.join();
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->ok);
}

// Screens at 150 % (144 DPI). The screen's DPI is read when a process starts, so the test sets it for new
// processes and runs itself again (TAVORO_DPI_CHILD set), as DPI-aware as the installer's manifest makes the
// installer; the setting is put back once that process has ended. True in that second process.
bool at150Percent() {
  if (!getEnv("TAVORO_DPI_CHILD")) return false;
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  return true;
}

void runAt150Percent(const std::string& test) {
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
  child.args = {"--gtest_filter=ScreenNative." + test};
  child.env = {{"TAVORO_DPI_CHILD", "1"}};
  const Result<Finished> ran = runProcess(child, 60s);
  ASSERT_TRUE(ran) << ran.error().text();
  EXPECT_EQ(ran.value().exitCode, 0) << ran.value().out;
}

// Whether the first window of `windowClass` is laid out at the DPI GetDpiForWindow reports for it, and that
// DPI, read on another thread while the window's own call waits for the keys.
std::future<std::pair<UINT, bool>> watchLayout(const wchar_t* windowClass) {
  return std::async(std::launch::async, [windowClass] {
    HWND window = waitForWindow(windowClass);
    return window ? std::pair{GetDpiForWindow(window), laidOutAtItsDpi(window)} : std::pair{0u, false};
  });
}

TEST(ScreenNative, DpiChooserAt150Percent) {
  if (!onScreen()) GTEST_SKIP() << "needs a virtual screen and its keys";
  if (!at150Percent()) return runAt150Percent("DpiChooserAt150Percent");
  ASSERT_EQ(GetDpiForSystem(), 144u);
  ChoiceItem blocked = row("CurseForge", "모드팩 · 마크 1.20.1 · Forge", true);
  blocked.Tag = "설치 불가";
  ChoiceItem create = row("마인크래프트 공식 런처 — 새로 만들기", "타보로 26.2 프로필 생성");
  create.Recommended = true;
  auto layout = watchLayout(L"TavoroChoiceDialog");
  const std::optional<Choice> got =
      systemChoose("타보로 설치", "사용하는 런처를 선택해 주세요",
                   {row("Dawn (구 Feather)", "타보로 26.2 · 마크 26.2"), create, blocked}, 0);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->ok);
  EXPECT_EQ(layout.get(), (std::pair{144u, true}));
}

// The result page of a failure at 150 %: its text, its heading and 확인 at that scale (Enter closes it).
TEST(ScreenNative, DpiResultPageAt150Percent) {
  if (!onScreen()) GTEST_SKIP() << "needs a virtual screen and its keys";
  if (!at150Percent()) return runAt150Percent("DpiResultPageAt150Percent");
  auto progress = systemProgress();
  ASSERT_NE(progress, nullptr);
  auto layout = watchLayout(L"TavoroProgressWindow");
  EXPECT_TRUE(
      progress->Fail("모드 파일을 내려받지 못했습니다.\n\n- mods/tavoro-mod-1.jar: 서버에 연결하지 못했습니다\n"
                     "- mods/tavoro-mod-2.jar: 서버에 연결하지 못했습니다\n\n"
                     "인터넷 연결을 확인하고 다시 실행해 주세요.\n\n자세한 내용: TavoroInstaller.log"));
  EXPECT_EQ(layout.get(), (std::pair{144u, true}));
}

// The wait window at 150 %, until the keys press Escape.
TEST(ScreenNative, DpiWaitWindowAt150Percent) {
  if (!onScreen()) GTEST_SKIP() << "needs a virtual screen and its keys";
  if (!at150Percent()) return runAt150Percent("DpiWaitWindowAt150Percent");
  std::atomic<bool> cancelled = false;
  auto window = openWaitWindow([&cancelled] { cancelled = true; });
  ASSERT_NE(window, nullptr);
  // Once its thread answers from the message loop, the window is shown: hidden, its controls would not count.
  HWND hwnd = waitForWindow(L"TavoroWaitWindow");
  EXPECT_EQ(GetDpiForWindow(hwnd), 144u);
  EXPECT_TRUE(laidOutAtItsDpi(hwnd));
  for (int i = 0; i < 300 && !cancelled; ++i) std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(cancelled);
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
