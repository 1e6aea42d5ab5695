#include "ui/previews.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/strutil.h"
#include "fake_window.h"
#include "ui/choices.h"

namespace tavoro {
namespace {

using test::readFile;

// No expectation looks for this text, so its wording can change without touching the tests.
constexpr const char* kResultText = "타보로 준비가 끝났습니다.";

// The parts of a row the pictures show.
struct RowView {
  std::string title, sub;
  // The defaults let an expected row stop after its last unusual field: {title, sub, false, true}
  // is an enabled, recommended row with no group, separator or tag. Field order matters, since the
  // rows are filled by position.
  bool disabled = false, recommended = false, notice = false, grouped = false;
  std::string group{}, sepText{}, tag{};
  bool operator==(const RowView&) const = default;
};

// GoogleTest prints mismatching rows through this operator; without it a failure would show raw
// bytes instead of fields.
std::ostream& operator<<(std::ostream& os, const RowView& r) {
  return os << "{" << r.title << " | " << r.sub << " | dis=" << r.disabled << " rec=" << r.recommended
            << " notice=" << r.notice << " grouped=" << r.grouped << " group=" << r.group << " sep=" << r.sepText
            << " tag=" << r.tag << "}";
}

// Reduces the items of choiceItems to the compared fields. SepText counts only when Separator is
// set, so text left in an item without a separator reads as empty.
std::vector<RowView> rowsOf(const std::vector<Target>& list, const Manifest& m) {
  std::vector<RowView> out;
  for (const ChoiceItem& it : choiceItems(list, m))
    out.push_back({it.Title, it.Sub, it.Disabled, it.Recommended, it.Notice, it.Grouped, it.Group,
                   it.Separator ? it.SepText : "", it.Tag});
  return out;
}

// Expected as the last row of each sample list, under a separator of its own, and selectable even
// where the rows above it are disabled.
const RowView kManualRow{"직접 지정", "내 게임 폴더를 직접 알려주기 · 목록에 내 런처가 없을 때", false, false, false, false,
                         "", "목록에 사용하는 런처가 없다면", ""};

TEST(PreviewSamples, FirstScreenRows) {
  const Manifest m = previewManifest();
  const std::vector<Target> list = previewFirstScreen(m);
  EXPECT_EQ(rowsOf(list, m),
            (std::vector<RowView>{
                {"Dawn (구 Feather)", "Tavoro · 마크 26.2"},
                {"마인크래프트 공식 런처", "새로 만들기 (타보로 26.2)", false, true},
                {"CurseForge", "월드에딧 · 마크 1.21.11", true, false, false, false, "", "설치할 수 없는 프로필", "설치 불가"},
                kManualRow,
            }));
  // The first row is the one found, although the recommended mark sits on the second: being
  // enabled decides, not being recommended.
  EXPECT_EQ(firstEnabled(list), 0);
}

// A launcher's name stands only on the first row of its block; the rows below have grouped set and
// an empty group. Prism Launcher appears twice because its unusable profiles form a second block
// after the usable ones. The separator text likewise stands only on the first unusable row, so
// CurseForge has none here but has it on the first screen.
TEST(PreviewSamples, LongListRowsAreGroupedByLauncher) {
  const Manifest m = previewManifest();
  EXPECT_EQ(rowsOf(previewLongList(m), m),
            (std::vector<RowView>{
                {"타보로 26.2", "마크 26.2", false, false, false, true, "Prism Launcher"},
                {"내 생존 월드", "마크 26.2", false, false, false, true},
                {"친구랑 멀티", "마크 26.2", false, false, false, true},
                {"셰이더 테스트", "마크 26.2", false, false, false, true},
                {"새로 만들기", "타보로 26.2 프로필 생성", false, false, false, true},
                {"타보로 26.2", "마크 26.2", false, false, false, true, "마인크래프트 공식 런처"},
                {"새로 만들기", "타보로 26.2 프로필 생성", false, true, false, true},
                {"1.21.10", "다른 마크 버전", true, false, false, true, "Prism Launcher", "설치할 수 없는 프로필",
                 "설치 불가"},
                {"포지 모드팩", "Forge", true, false, false, true, "", "", "설치 불가"},
                {"CurseForge", "월드에딧 · 마크 1.21.11", true, false, false, false, "", "", "설치 불가"},
                kManualRow,
            }));
}

TEST(PreviewSamples, NoFabricListLeadsWithTheOfficialCreateNewAndTheNotice) {
  const Manifest m = previewManifest();
  const std::vector<Target> list = previewNoFabric(m);
  // The notice is disabled too, but the separator for unusable profiles starts one row later, at
  // 26.2. The notice opens the launcher's block, so it carries the group name.
  EXPECT_EQ(rowsOf(list, m),
            (std::vector<RowView>{
                {"마인크래프트 공식 런처", "새로 만들기 (타보로 26.2)", false, true},
                {"마크 26.2 + Fabric 프로필이 없습니다", "있는 프로필: 26.2 (Fabric 없음), 옛 서버 (마크 1.21.11)", true,
                 false, true, true, "Dawn (구 Feather)", "", "안내"},
                {"26.2", "Fabric 없음", true, false, false, true, "", "설치할 수 없는 프로필", "설치 불가"},
                {"옛 서버", "마크 1.21.11", true, false, false, true, "", "", "설치 불가"},
                kManualRow,
            }));
  // The notice explains how to make a Fabric profile in that launcher.
  EXPECT_NE(choiceItems(list, m)[1].Guide.find("Fabric"), std::string::npos);
}

class PreviewsTest : public test::FakeWindowTest {};

// Must stay in byte order, because it is compared with the sorted result of filesIn: '.' sorts
// before '_', which puts installer_preview.png first.
const std::vector<std::string> kPictures = {
    "installer_preview.png",          "installer_preview_done.png",       "installer_preview_guide.png",
    "installer_preview_manual.png",   "installer_preview_many_end.png",   "installer_preview_many_mid.png",
    "installer_preview_many_top.png", "installer_preview_nofabric.png",   "installer_preview_nofabric_guide.png",
    "installer_preview_progress.png"};

// Directory iteration has no fixed order, hence the sort. A missing folder makes the iterator
// throw, so calling this also proves that the folder exists.
std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(fsPath(dir))) names.push_back(pathText(e.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PreviewsTest, TenPicturesEachDrawnByItsScriptAtScaleTwo) {
  const std::string folder = records.at("pictures/new");
  // A file that is no picture, placed under the first picture's name, shows below whether an
  // existing file is replaced.
  records.write("pictures/new/installer_preview.png", "old");
  test::ScopedEnv fake("TAVORO_FAKE_PS", "envlog:" + envLog + ";picture");
  auto saved = savePreviews(folder, kResultText);
  ASSERT_TRUE(saved) << saved.error().text();
  EXPECT_EQ(filesIn(folder), kPictures);
  EXPECT_TRUE(startsWith(readFile(joinPath({folder, "installer_preview.png"})), "\x89PNG"));  // overwritten
  EXPECT_TRUE(leftOver().empty());

  const auto seen = seenWindows();
  // Eight windows give ten pictures, as the first screen and the no-Fabric list each save a guide
  // picture as well. This has to be an ASSERT: the loop below indexes want by the size of seen.
  ASSERT_EQ(seen.size(), 8u);
  const auto at = [&](const std::string& file) { return joinPath({folder, file}); };
  // Listed in the order the windows are started, since entry i is compared with seen[i]. A new or
  // reordered picture needs the same change here. The names must match in full, so one extra
  // variable fails the test; values holds only what differs between windows.
  const struct {
    const char* picture;
    std::vector<std::string> names;
    std::vector<EnvEntry> values;
  } want[] = {
      {"installer_preview.png",
       {"TAVORO_DATA", "TAVORO_ICON", "TAVORO_ICON_PNG", "TAVORO_PREVIEW", "TAVORO_PREVIEW_GUIDE", "TAVORO_SCALE"},
       {{"TAVORO_PREVIEW_GUIDE", at("installer_preview_guide.png")}}},
      {"installer_preview_many_top.png",
       {"TAVORO_DATA", "TAVORO_ICON", "TAVORO_ICON_PNG", "TAVORO_PREVIEW", "TAVORO_PREVIEW_SCROLL", "TAVORO_SCALE"},
       {{"TAVORO_PREVIEW_SCROLL", ""}}},
      {"installer_preview_many_mid.png",
       {"TAVORO_DATA", "TAVORO_ICON", "TAVORO_ICON_PNG", "TAVORO_PREVIEW", "TAVORO_PREVIEW_SCROLL", "TAVORO_SCALE"},
       {{"TAVORO_PREVIEW_SCROLL", "mid"}}},
      {"installer_preview_many_end.png",
       {"TAVORO_DATA", "TAVORO_ICON", "TAVORO_ICON_PNG", "TAVORO_PREVIEW", "TAVORO_PREVIEW_SCROLL", "TAVORO_SCALE"},
       {{"TAVORO_PREVIEW_SCROLL", "end"}}},
      {"installer_preview_nofabric.png",
       {"TAVORO_DATA", "TAVORO_ICON", "TAVORO_ICON_PNG", "TAVORO_PREVIEW", "TAVORO_PREVIEW_GUIDE", "TAVORO_SCALE"},
       {{"TAVORO_PREVIEW_GUIDE", at("installer_preview_nofabric_guide.png")}}},
      {"installer_preview_progress.png",
       {"TAVORO_ICON", "TAVORO_ICON_PNG", "TAVORO_PREVIEW", "TAVORO_SCALE", "TAVORO_STATUS"},
       {}},
      {"installer_preview_done.png", {"TAVORO_ICON", "TAVORO_ICON_PNG", "TAVORO_PREVIEW", "TAVORO_SCALE", "TAVORO_STATUS"}, {}},
      {"installer_preview_manual.png",
       {"TAVORO_ICON", "TAVORO_ICON_PNG", "TAVORO_PREVIEW", "TAVORO_PREVIEW_TEXT", "TAVORO_PROMPT", "TAVORO_SCALE",
        "TAVORO_TITLE"},
       {{"TAVORO_PREVIEW_TEXT", kExampleGameFolder}, {"TAVORO_TITLE", "타보로 설치"}}},
  };
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(want[i].picture);
    EXPECT_EQ(names(seen[i]), want[i].names);  // no TAVORO_SHOWN: pictures run without the watchdog
    EXPECT_EQ(seen[i].env.at("TAVORO_PREVIEW").value, at(want[i].picture));
    EXPECT_EQ(seen[i].env.at("TAVORO_SCALE").value, "2");
    for (const auto& [name, value] : want[i].values) EXPECT_EQ(seen[i].env.at(name).value, value) << name;
    // Not every window has each of these: the five list windows get TAVORO_DATA, progress and done
    // get TAVORO_STATUS, and the manual prompt gets neither.
    for (const char* file : {"TAVORO_DATA", "TAVORO_STATUS", "TAVORO_ICON", "TAVORO_ICON_PNG"})
      if (seen[i].env.count(file)) {
        EXPECT_TRUE(seen[i].env.at(file).isFile) << file;
      }
    EXPECT_TRUE(seen[i].script.isFile);
  }
}

TEST_F(PreviewsTest, ProgressPictureGetsItsStatusRecord) {
  const std::string copy = records.at("status.txt");
  test::ScopedEnv fake("TAVORO_FAKE_PS", "copy:TAVORO_STATUS>" + copy + ";picture");
  auto drawn = previewProgress(records.at("p.png"), "P|62|설치 중\nmods/a.jar", {{"TAVORO_SCALE", "2"}});
  ASSERT_TRUE(drawn) << drawn.error().text();
  EXPECT_EQ(readFile(copy), "P|62|설치 중\nmods/a.jar");
  EXPECT_TRUE(leftOver().empty());
}

TEST_F(PreviewsTest, FirstFailureEndsTheRunAndProgressFailuresCarryPowerShellsWords) {
  const std::string folder = records.at("pictures");
  // The windows with TAVORO_DATA draw normally; the first one with TAVORO_STATUS prints to both
  // streams and exits with 1.
  test::ScopedEnv fake("TAVORO_FAKE_PS", "when:TAVORO_DATA;picture;when:TAVORO_STATUS;out:at line 3;err:GDI+ error;exit:1");
  auto saved = savePreviews(folder, kResultText);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().text(), "PowerShell 종료 코드 1: at line 3\nGDI+ error");
  // Five list windows plus their two guide pictures make seven.
  EXPECT_EQ(filesIn(folder).size(), 7u);  // the chooser's pictures, saved before, stay
  EXPECT_TRUE(leftOver().empty());

  // A PowerShell that ends well without drawing (a stub) can't pass off those pictures as its own.
  test::ScopedEnv drawsNothing("TAVORO_FAKE_PS", "exit:0");
  auto stale = savePreviews(folder, kResultText);
  ASSERT_FALSE(stale);
  // installer_preview.png still exists from the call before, so finding the file there is not
  // enough to count as success.
  EXPECT_EQ(stale.error().text(), "그림을 저장하지 못했습니다: " + joinPath({folder, "installer_preview.png"}));

  test::ScopedEnv chooserFails("TAVORO_FAKE_PS", "err:no forms;exit:1");
  auto first = savePreviews(records.at("other"), kResultText);
  ASSERT_FALSE(first);
  // Unlike the progress window's failure above, a list window's error holds the exit code alone,
  // without the "no forms" it printed.
  EXPECT_EQ(first.error().text(), "PowerShell 종료 코드 1");
  EXPECT_TRUE(filesIn(records.at("other")).empty());
}

}  // namespace
}  // namespace tavoro
