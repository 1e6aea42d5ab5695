/*
 * Checks the texts a player reads once an install is over: the summary body, the line on a server
 * list that was set aside, the entry name and the line on where the mods went. Most cases compare
 * complete strings, so a changed space or line break fails them. The preview test looks only at
 * how its summary starts and ends, which shows the pieces in their order: place line, body, server
 * line, check line.
 */
#include "app/summary.h"

#include <gtest/gtest.h>

#include "base/paths.h"
#include "base/strutil.h"
#include "ui/previews.h"

namespace tavoro {
namespace {

// ProfileName is left unset, so a test that depends on it has to set it.
Manifest manifest() {
  Manifest m;
  m.Name = "타보로 서버";
  return m;
}

TEST(InstallSummary, ChoosesTheBodyByWhatWasDownloadedAndWhereItWent) {
  const Manifest m = manifest();
  const summaryPlace official{"마인크래프트 공식 런처", "Tavoro 1.21.1", ""};
  // The third field is a folder path. When it is filled the summary shows the folder, and when it
  // is empty the summary tells the player which launcher entry to pick.
  const summaryPlace folder{"직접 지정", "Z:\\games\\mc", "Z:\\games\\mc"};
  struct Case {
    const char* name;
    // The first three numbers are files newly installed, updated and already current: {2, 0, 1}
    // prints as 2, 0 and 1 in the update case. New files alone read as a first install, current
    // files alone as up to date, and the mixed rows as an update.
    applyResult counts;
    summaryPlace place;
    // Zero drops the closing check line, just as an empty serverName drops the server line.
    int verified;
    const char* serverName;
    std::string want;
  } cases[] = {
      {"first install", {3, 0, 0, 0, {}}, official, 0, "",
       "타보로 서버 준비가 끝났습니다.\n\n마인크래프트 공식 런처에 [Tavoro 1.21.1]이 준비되었습니다.\n런처를 열고 "
       "[Tavoro 1.21.1]을 선택하여 플레이하시면 됩니다.\n\n사용하던 다른 모드는 변경하지 않았습니다."},
      // The count is the check's: a deleted optional mod is kept by the file step but not checked.
      {"up to date", {0, 0, 5, 0, {}}, {"마인크래프트 공식 런처", "P", ""}, 4, "",
       "이미 최신 상태입니다.\n\n파일 4개를 확인했으며 모두 서버와 일치합니다.\n마인크래프트 공식 런처에서 [P]를 "
       "선택하여 바로 접속하시면 됩니다.\n\n설치 확인: 파일 4개가 올바르게 설치되어 있습니다."},
      {"update", {2, 0, 1, 0, {}}, {"마인크래프트 공식 런처", "P", ""}, 0, "타보로",
       "업데이트가 끝났습니다.\n\n새로 설치 2개 / 갱신 0개 / 이미 최신 1개\n마인크래프트 공식 런처에서 [P]를 선택하여 "
       "접속해 주세요.\n\n서버 목록에 [타보로]를 추가했습니다. 멀티플레이에서 바로 확인할 수 있습니다."},
      {"folder, first install", {3, 0, 0, 0, {}}, folder, 3, "타보로",
       "타보로 서버 준비가 끝났습니다.\n\n설치한 폴더: Z:\\games\\mc\n이 폴더를 쓰는 런처에서 실행하시면 "
       "됩니다.\n\n사용하던 다른 모드는 변경하지 않았습니다.\n\n서버 목록에 [타보로]를 추가했습니다. 멀티플레이에서 "
       "바로 확인할 수 있습니다.\n\n설치 확인: 파일 3개가 올바르게 설치되어 있습니다."},
      {"folder, up to date", {0, 0, 3, 0, {}}, folder, 3, "",
       "이미 최신 상태입니다.\n\n파일 3개를 확인했으며 모두 서버와 일치합니다.\n설치한 폴더: "
       "Z:\\games\\mc\n\n설치 확인: 파일 3개가 올바르게 설치되어 있습니다."},
      {"folder, update", {1, 1, 1, 0, {}}, folder, 3, "",
       "업데이트가 끝났습니다.\n\n새로 설치 1개 / 갱신 1개 / 이미 최신 1개\n설치한 폴더: Z:\\games\\mc\n\n설치 "
       "확인: 파일 3개가 올바르게 설치되어 있습니다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(installSummary(m, c.counts, c.place, c.verified, c.serverName), c.want);
  }
}

TEST(ServerListSetAsideLine, NamesTheKeptFileOnlyWhenThereIsOne) {
  EXPECT_EQ(serverListSetAsideLine(""), "");
  // A path with a folder goes in, but only the file name may come out.
  EXPECT_EQ(serverListSetAsideLine(joinPath({"game", "servers.dat.broken.20240615213045"})),
            "\n\n서버 목록 파일이 손상되어 따로 옮겨 두고 새로 만들었습니다: servers.dat.broken.20240615213045");
}

// The profile made in this run is named after the manifest; every other by its label, whatever that says.
TEST(EntryName, TheCreateNewRowNamesTheManifestsProfile) {
  Manifest m = manifest();
  m.ProfileName = "Tavoro 1.21.1";
  // The third row's label looks like a create-new row but is used as it stands, since createsNew
  // decides. An empty label falls back to the manifest's profile name, so the player doesn't get a
  // blank.
  struct Case {
    const char* label;
    bool createsNew;
    const char* want;
  } cases[] = {
      {"새로 만들기 (Tavoro 1.21.1)", true, "Tavoro 1.21.1"},
      {"새 인스턴스", true, "Tavoro 1.21.1"},
      {"새로 만들기 (옛 프로필)", false, "새로 만들기 (옛 프로필)"},
      {"", false, "Tavoro 1.21.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Target t;
    t.Label = c.label;
    t.CreatesNew = c.createsNew;
    EXPECT_EQ(entryName(t, m), c.want);
  }
}

TEST(InstallPlaceLine, NamesOtherLaunchersWithNoticesOnce) {
  Target chosen;
  chosen.LauncherName = "마인크래프트 공식 런처";
  Target curse;
  curse.LauncherName = "CurseForge";
  curse.Kind = TargetKind::Notice;
  Target dawn = curse;
  dawn.LauncherName = "Dawn (구 Feather)";
  // A notice for the very launcher that was chosen must not be listed among those that got
  // nothing.
  Target sameLauncher = curse;
  sameLauncher.LauncherName = chosen.LauncherName;
  EXPECT_EQ(installPlaceLine("Tavoro 1.21.1", {chosen}, chosen), "설치 위치: 마인크래프트 공식 런처 — [Tavoro 1.21.1]");
  // curse is passed twice but named once, and the names keep the order of the list.
  EXPECT_EQ(installPlaceLine("P", {chosen, curse, dawn, curse, sameLauncher}, chosen),
            "CurseForge · Dawn (구 Feather)에는 설치하지 않았습니다.\n마인크래프트 공식 런처의 [P]에 설치되었습니다.");
}

// The player is told that the Dawn profile of the notice got nothing, then where the mods went.
TEST(PreviewSamples, SummaryStartsWithWhereTheModsWent) {
  const std::string summary = previewSummary(previewManifest());
  EXPECT_TRUE(startsWith(summary,
                         "Dawn (구 Feather)에는 설치하지 않았습니다.\n마인크래프트 공식 런처의 [타보로 26.2]에 설치되었습니다."
                         "\n\n타보로 준비가 끝났습니다."))
      << summary;
  EXPECT_TRUE(endsWith(summary, "서버 목록에 [타보로]를 추가했습니다. 멀티플레이에서 바로 확인할 수 있습니다.\n\n"
                                "설치 확인: 파일 12개가 올바르게 설치되어 있습니다."))
      << summary;
}

}  // namespace
}  // namespace tavoro
