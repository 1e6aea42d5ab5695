#include "ui/pshost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "base/log.h"
#include "base/paths.h"
#include "base/strutil.h"
#include "embedded/icon.h"
#include "fake_window.h"
#include "scoped_env.h"
#include "temp_dir.h"
#include "ui/window_handover.h"

namespace tavoro {
namespace {

using namespace std::chrono_literals;
using test::readFile;

class PSHostTest : public test::FakeWindowTest {
 protected:
  // A window run of the stand-in doing `actions` (see tests/tools/fake_powershell.cpp).
  PSRun window(const std::string& actions, std::chrono::milliseconds shownTimeout, EnvEntries env = {}) {
    env.insert(env.begin(), {"TAVORO_FAKE_PS", actions});
    auto command = psCommand(temp.at("window.ps1"), env);
    EXPECT_TRUE(command) << command.error().text();
    if (!command) return {};
    return runPSWindow(command.value(), shownTimeout);
  }
};

// An ICO file: the header, one directory entry per image (width byte, size, offset) and the image data.
struct IcoImage {
  unsigned char width;
  std::string data;
  long long offsetShift = 0;  // added to the true offset, to point an entry elsewhere
  long long sizeShift = 0;    // added to the true size
};

void putLE(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i) & 0xff);
}

std::string makeICO(const std::vector<IcoImage>& images, int declared = -1) {
  std::string out;
  putLE(out, 0, 2);
  putLE(out, 1, 2);
  putLE(out, declared < 0 ? images.size() : declared, 2);
  std::uint32_t offset = 6 + 16 * images.size();
  for (const auto& im : images) {
    out += static_cast<char>(im.width);
    out += static_cast<char>(im.width);
    out += std::string(2, '\0');
    putLE(out, 1, 2);
    putLE(out, 32, 2);
    putLE(out, static_cast<std::uint32_t>(im.data.size() + im.sizeShift), 4);
    putLE(out, static_cast<std::uint32_t>(offset + im.offsetShift), 4);
    offset += im.data.size();
  }
  for (const auto& im : images) out += im.data;
  return out;
}

const std::string kPNG = "\x89PNG";

TEST(LargestICOPNGTest, PicksTheWidestPNGImage) {
  const struct {
    const char* name;
    std::string ico;
    std::optional<std::string> want;
  } cases[] = {
      {"empty", "", std::nullopt},
      {"shorter than a header", std::string("\0\0\1\0\1", 5), std::nullopt},
      {"no entries", makeICO({}), std::nullopt},
      {"widest wins", makeICO({{16, kPNG + "16"}, {64, kPNG + "64"}, {32, kPNG + "32"}}), kPNG + "64"},
      {"width 0 means 256", makeICO({{0, kPNG + "256"}, {255, kPNG + "255"}}), kPNG + "256"},
      {"equal widths keep the first", makeICO({{48, kPNG + "a"}, {48, kPNG + "b"}}), kPNG + "a"},
      {"a larger BMP does not raise the bar", makeICO({{32, kPNG + "32"}, {128, "BMP.."}, {64, kPNG + "64"}}),
       kPNG + "64"},
      {"no PNG images", makeICO({{16, "BMP16"}, {32, "BMP32"}}), std::nullopt},
      {"PNG signature cut short", makeICO({{16, "\x89PN"}}), std::nullopt},
      {"entry past the end", makeICO({{32, kPNG + "32", 1000}}), std::nullopt},
      {"size past the end", makeICO({{32, kPNG + "32", 0, 1}}), std::nullopt},
      {"offset wraps around", makeICO({{32, kPNG + "32", 0xffffffffLL - 6 - 16}}), std::nullopt},
      {"bad entry skipped, good kept", makeICO({{64, kPNG + "64", 500}, {16, kPNG + "16"}}), kPNG + "16"},
      {"empty image skipped", makeICO({{64, "", 0, 0}, {16, kPNG + "16"}}), kPNG + "16"},
      {"directory cut short", makeICO({{16, kPNG + "16"}}, 40), kPNG + "16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(largestICOPNG(c.ico), c.want);
  }
}

TEST_F(PSHostTest, ScriptFilesStartWithTheByteOrderMark) {
  const std::string body = "Write-Output '한글'\r\n";
  auto script = writeTempScript("tavoro-progress-*.ps1", body);
  ASSERT_TRUE(script) << script.error().text();
  EXPECT_EQ(parentDir(script.value()), cleanPath(temp.path()));
  EXPECT_TRUE(startsWith(baseName(script.value()), "tavoro-progress-") && endsWith(script.value(), ".ps1"));
  EXPECT_EQ(readFile(script.value()), "\xEF\xBB\xBF" + body);
  removeQuietly(script.value());
  EXPECT_TRUE(leftOver().empty());
}

TEST_F(PSHostTest, ScriptInAMissingFolderFailsWithoutAFile) {
  const std::string missing = temp.at("gone");
  test::ScopedEnv tmpdirGone("TMPDIR", missing);
  test::ScopedEnv tmpGone("TMP", missing);
  EXPECT_FALSE(writeTempScript("tavoro-*.ps1", "x"));
  EXPECT_TRUE(leftOver().empty());
}

TEST_F(PSHostTest, EmbeddedIconGivesTheICOAndIts256PixelPNG) {
  const IconEnv icon = iconEnv();
  ASSERT_EQ(icon.env.size(), 2u);
  EXPECT_EQ(icon.env[0].first, "TAVORO_ICON");
  EXPECT_EQ(icon.env[1].first, "TAVORO_ICON_PNG");
  EXPECT_EQ(icon.created, (std::vector<std::string>{icon.env[0].second, icon.env[1].second}));
  EXPECT_TRUE(startsWith(baseName(icon.env[0].second), "tavoro-icon-") && endsWith(icon.env[0].second, ".ico"));
  EXPECT_TRUE(startsWith(baseName(icon.env[1].second), "tavoro-icon-") && endsWith(icon.env[1].second, ".png"));
  EXPECT_EQ(readFile(icon.env[0].second), std::string(embedded::icon));
  // Six images, the last of which ends where the data ends: the whole file was embedded.
  const std::string_view ico = embedded::icon;
  ASSERT_GE(ico.size(), 6u + 6 * 16);
  EXPECT_EQ(ico.substr(0, 6), std::string_view("\0\0\1\0\6\0", 6));
  std::uint64_t end = 0;
  for (std::size_t entry = 6; entry < 6 + 6 * 16; entry += 16) {
    auto le32 = [&](std::size_t at) {
      std::uint64_t v = 0;
      for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(ico[at + i]);
      return v;
    };
    end = std::max(end, le32(entry + 8) + le32(entry + 12));
  }
  EXPECT_EQ(end, ico.size());
  const std::string png = readFile(icon.env[1].second);
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(16, 4), std::string("\0\0\1\0", 4));  // IHDR width, big-endian: 256
  for (const auto& path : icon.created) removeQuietly(path);
  EXPECT_TRUE(leftOver().empty());
}

TEST_F(PSHostTest, IconWithoutPNGLeavesThePictureEmpty) {
  const struct {
    const char* name;
    std::string ico;
    bool icoWritten;
  } cases[] = {
      {"only BMP images", makeICO({{32, "BMP32"}}), true},
      {"no icon at all", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const IconEnv icon = iconEnv(c.ico);
    ASSERT_EQ(icon.env.size(), 2u);
    EXPECT_EQ(icon.env[0].first, "TAVORO_ICON");
    EXPECT_EQ(icon.env[1], (std::pair<std::string, std::string>{"TAVORO_ICON_PNG", ""}));
    EXPECT_EQ(!icon.env[0].second.empty(), c.icoWritten);
    if (c.icoWritten) {
      EXPECT_EQ(readFile(icon.env[0].second), c.ico);
    }
    EXPECT_EQ(icon.created.size(), c.icoWritten ? 1u : 0u);
    for (const auto& path : icon.created) removeQuietly(path);
    EXPECT_TRUE(leftOver().empty());
  }
}

TEST_F(PSHostTest, IconFilesThatCannotBeWrittenAreLeftOut) {
  const std::string missing = temp.at("gone");
  test::ScopedEnv tmpdirGone("TMPDIR", missing);
  test::ScopedEnv tmpGone("TMP", missing);
  const IconEnv icon = iconEnv();
  EXPECT_EQ(icon.env, (EnvEntries{{"TAVORO_ICON", ""}, {"TAVORO_ICON_PNG", ""}}));
  EXPECT_TRUE(icon.created.empty());
}

TEST_F(PSHostTest, CommandRunsTheFoundPowerShellOnTheCleanScriptPath) {
  auto command = psCommand(joinPath({temp.path(), "sub"}) + "/./x/../tavoro-1.ps1",
                           {{"TAVORO_A", "1"}, {"TAVORO_B", "2"}, {"TAVORO_A", "3"}});
  ASSERT_TRUE(command) << command.error().text();
  EXPECT_EQ(command.value().program, test::fakePowerShellPath());
  EXPECT_EQ(command.value().args, (std::vector<std::string>{"-NoProfile", "-ExecutionPolicy", "Bypass", "-STA",
                                                            "-File", joinPath({temp.path(), "sub", "tavoro-1.ps1"})}));
  EXPECT_EQ(command.value().env, (EnvEntries{{"TAVORO_B", "2"}, {"TAVORO_A", "3"}}));
  EXPECT_TRUE(command.value().noWindow);
}

// Windows always has PowerShell in its system folder (wine a stub there); other systems have no such folder.
TEST_F(PSHostTest, WithoutPowerShellOnPathTheSystemFolderOneIsUsedOrTheCommandFails) {
  test::ScopedEnv noPowerShell("PATH", temp.path());
  auto command = psCommand(temp.at("s.ps1"), {});
  if (systemFolder().empty()) {
    ASSERT_FALSE(command);
    EXPECT_NE(command.error().text().find("powershell"), std::string::npos) << command.error().text();
  } else {
    ASSERT_TRUE(command) << command.error().text();
    EXPECT_EQ(command.value().program, joinPath({systemFolder(), "WindowsPowerShell", "v1.0", "powershell.exe"}));
  }
}

TEST_F(PSHostTest, ChildGetsTheArgumentsTheEnvironmentAndTheFlagPath) {
  test::ScopedEnv inherited("TAVORO_PSHOST_PARENT", "홍길동");
  const PSRun run = window("args;env:TAVORO_PSHOST_PARENT;env:TAVORO_X;env:TAVORO_SHOWN;shown", 10s,
                           {{"TAVORO_X", "first"}, {"TAVORO_X", "later"}});
  ASSERT_FALSE(run.failed) << run.failed->error.text();
  const std::string script = cleanPath(temp.at("window.ps1"));
  const std::string argLines = "arg[0]=-NoProfile\narg[1]=-ExecutionPolicy\narg[2]=Bypass\narg[3]=-STA\n"
                               "arg[4]=-File\narg[5]=" + script + "\n";
  ASSERT_TRUE(startsWith(run.out, argLines + "TAVORO_PSHOST_PARENT=홍길동\nTAVORO_X=later\nTAVORO_SHOWN=")) << run.out;
  const std::string flag = trim(run.out.substr(run.out.rfind('=') + 1));
  EXPECT_EQ(parentDir(flag), cleanPath(temp.path()));
  EXPECT_TRUE(startsWith(baseName(flag), "tavoro-shown-") && endsWith(flag, ".flag")) << flag;
  EXPECT_TRUE(leftOver().empty());
}

#ifdef _WIN32
TEST_F(PSHostTest, LaterEntryWinsInAnyLetterCase) {
  const PSRun run = window("env:TAVORO_X;shown", 10s, {{"TAVORO_X", "first"}, {"tavoro_x", "later"}});
  ASSERT_FALSE(run.failed) << run.failed->error.text();
  EXPECT_EQ(run.out, "tavoro_x=later\n");
}
#endif

TEST_F(PSHostTest, WatchdogWaitsForAShownWindowAndKillsOneThatNeverShows) {
  const std::string notShown = errWindowNotShown.text();
  const struct {
    const char* name;
    const char* actions;
    std::string out;
    std::optional<std::string> error;
    std::string stderrText;
  } cases[] = {
      {"shown at once, open past the deadline", "shown;sleep:4500;out:picked", "picked\n", std::nullopt, ""},
      {"shown after a while", "sleep:400;shown;sleep:3500;out:late\r\n", "late\r\n\n", std::nullopt, ""},
      {"ended well without ever showing", "out:quick", "", errWindowEndedUnseen.text(), ""},
      {"never shown", "out:lost;sleep:60000", "", notShown, ""},
      {"never shown, PowerShell complained", "err:  blocked by policy\r\n;sleep:60000", "",
       notShown + " · PowerShell 오류 출력: blocked by policy", ""},
      {"failed with error output", "out:partial;err:boom\r\nline 2;exit:3", "partial\n", "PowerShell 종료 코드 3",
       "boom\r\nline 2"},
      {"failed silently", "shown;exit:1", "", "PowerShell 종료 코드 1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto began = std::chrono::steady_clock::now();
    // A deadline that leaves a wine child on a loaded machine time to start.
    const PSRun run = window(c.actions, 3000ms);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 20s);
    EXPECT_EQ(run.out, c.out);
    ASSERT_EQ(run.failed.has_value(), c.error.has_value()) << (run.failed ? run.failed->error.text() : "");
    if (run.failed) {
      EXPECT_EQ(run.failed->error.text(), *c.error);
      EXPECT_EQ(run.failed->stderrText, c.stderrText);
    }
    EXPECT_TRUE(leftOver().empty());
  }
}

// The wait window held after the install information came closes once the next window is on screen: not
// before (the player would face an empty screen while PowerShell starts), and not when that window never showed
// (its fallback releases it).
TEST_F(PSHostTest, AHeldWaitWindowClosesWhenTheNextWindowIsOnScreen) {
  using Clock = std::chrono::steady_clock;
  struct FakeWait : WaitWindow {
    explicit FakeWait(std::optional<Clock::time_point>& closed) : closedAt(closed) {}
    ~FakeWait() override { closedAt = Clock::now(); }
    std::optional<Clock::time_point>& closedAt;
  };
  std::optional<Clock::time_point> closed;
  bool cancelled = false;
  holdUntilNextWindow(std::make_unique<FakeWait>(closed), [&] { return cancelled; });
  EXPECT_FALSE(heldWindowCancelled());
  cancelled = true;
  EXPECT_TRUE(heldWindowCancelled());

  const auto began = Clock::now();
  const PSRun shown = window("sleep:600;shown;sleep:600;out:picked", 20s);
  const auto ended = Clock::now();
  ASSERT_FALSE(shown.failed) << shown.failed->error.text();
  ASSERT_TRUE(closed);
  EXPECT_GE(*closed - began, 600ms);
  EXPECT_LT(*closed, ended);
  EXPECT_TRUE(heldWindowCancelled());  // the cancel given while it was held still counts after it closed

  closed.reset();
  holdUntilNextWindow(std::make_unique<FakeWait>(closed), [] { return false; });
  EXPECT_TRUE(window("out:quick", 20s).failed);
  EXPECT_FALSE(closed);
  releaseHeldWindow();
  EXPECT_TRUE(closed);
}

TEST_F(PSHostTest, WithoutAFlagFileTheWindowRunsUnwatched) {
  const std::string missing = temp.at("gone");
  test::ScopedEnv tmpdirGone("TMPDIR", missing);
  test::ScopedEnv tmpGone("TMP", missing);
  const PSRun slow = window("env:TAVORO_SHOWN;sleep:1500;out:done", 500ms);
  ASSERT_FALSE(slow.failed) << slow.failed->error.text();
  EXPECT_EQ(slow.out, "TAVORO_SHOWN unset\ndone\n");
  const PSRun failing = window("err:boom;exit:2", 500ms);
  ASSERT_TRUE(failing.failed);
  EXPECT_EQ(failing.failed->error.text(), "PowerShell 종료 코드 2");
  EXPECT_EQ(failing.failed->stderrText, "boom");
}

TEST(PSHostTextTest, WindowNotShownNamesTheTimeLimit) {
  EXPECT_EQ(errWindowNotShown.text(), "창이 45초 안에 화면에 뜨지 않았습니다 (보안 프로그램 차단 의심)");
}

TEST(PSHostTextTest, LastLineOfTheOutput) {
  const struct {
    std::string out;
    std::string want;
  } cases[] = {
      {"", ""},
      {" \r\n\t\r\n", ""},
      {"3", "3"},
      {"debug\r\n2\r\n", "2"},
      {"a\n\n  b c \r\n\r\n", "b c"},
      {"C:\\게임\\폴더\r\n", "C:\\게임\\폴더"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(psLastLine(c.out), c.want);
  }
}

TEST(PSHostTextTest, WindowErrorsGoToTheLog) {
  test::TempDir dir;
  logger* saved = appLog;
  logger lg = logger::open({dir.path()});
  appLog = &lg;
  logPSError("첫 화면", PSError{Error("PowerShell 종료 코드 1"), "Add-Type failed"});
  logPSError("폴더 입력 창", PSError{errWindowNotShown, ""});
  appLog = nullptr;
  logPSError("첫 화면", PSError{Error("unseen"), "unseen"});  // no log open: nothing, and no crash
  appLog = saved;
  lg.close();
  EXPECT_EQ(readFile(joinPath({dir.path(), kLogFileName})),
            "[창 오류] 첫 화면을 띄우지 못했습니다: PowerShell 종료 코드 1\n"
            "  PowerShell 오류 출력: Add-Type failed\n"
            "[창 오류] 폴더 입력 창을 띄우지 못했습니다: " + errWindowNotShown.text() + "\n");
}

}  // namespace
}  // namespace tavoro
