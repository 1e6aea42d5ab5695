#include "install/repair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/paths.h"
#include "base/strutil.h"
#include "loopback_server.h"
#include "remote/download.h"
#include "served_entries.h"
#include "temp_dir.h"
#include "zip_writer.h"

namespace tavoro {
namespace {

using Lines = std::vector<std::string>;
using test::pathExists;
using test::readFile;

const std::string kHeader = "설치는 진행되었으나 확인 결과 일부 파일이 올바르지 않습니다.\n\n";
const std::string kHints =
    "\n자동으로 한 번 더 내려받았으나 해결되지 않았습니다.\n\n확인해 주세요\n"
    "- 백신 프로그램이 파일을 격리했을 수 있습니다. 백신의 격리함을 확인해 주세요\n"
    "- 런처가 켜져 있으면 파일을 바꾸거나 지울 수 있습니다. 런처를 닫고 다시 실행해 주세요\n"
    "- 폴더에 쓰기 권한이 없거나 디스크 공간이 부족할 수 있습니다";

// The log file's lines.
Lines logLines(const std::string& path) {
  Lines out;
  std::string text = readFile(path), line;
  for (char c : text) {
    if (c != '\n') {
      line += c;
      continue;
    }
    out.push_back(line);
    line.clear();
  }
  return out;
}

class RepairTest : public testing::Test {
 protected:
  // A mod entry served by the test server with `served`, whose manifest digest is that of `body`.
  File entry(const std::string& path, const std::string& body, const std::string& served,
             const std::string& policy = "") {
    return entries.add(path, body, served, policy);
  }

  Result<int> run() { return verifyInstall(m, game, "", {}, {}, lg); }
  Lines logged() const { return logLines(lg.path()); }

  test::LoopbackServer server;
  test::TempDir tmp;
  std::string game = tmp.at("game");
  logger lg = logger::open({tmp.path()});
  Manifest m;

 private:
  test::ServedEntries entries{server};
};

bool has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(RepairTest, CleanFirstCheckIsTheOnlyRun) {
  m.Files = {entry("mods/a.jar", "A", "A"), entry("config/b.txt", "B", "B", "once")};
  tmp.write("game/mods/a.jar", "A");
  tmp.write("game/config/b.txt", "changed by the player");
  auto got = run();
  ASSERT_TRUE(got) << got.error().text();
  EXPECT_EQ(got.value(), 2);
  EXPECT_EQ(logged(), (Lines{"설치 확인: 파일 2개 확인 / 대상 아님 0개 / 문제 0개", "  ✓ mods/a.jar",
                             "  ✓ config/b.txt — 있음"}));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(RepairTest, WrongAndDeletedFilesComeBackAndOtherLoadersGo) {
  m.Files = {entry("mods/a.jar", "A", "A"), entry("config/once.txt", "O", "O", "once")};
  File forge;
  forge.Path = "mods/forge-only.jar";
  forge.Loader = "forge";
  m.Files.push_back(forge);
  tmp.write("game/mods/a.jar", "damaged");
  tmp.write("game/mods/forge-only.jar", "x");

  auto got = run();
  ASSERT_TRUE(got) << got.error().text();
  EXPECT_EQ(got.value(), 2);
  EXPECT_EQ(readFile(tmp.at("game/mods/a.jar")), "A");
  EXPECT_EQ(readFile(tmp.at("game/config/once.txt")), "O");
  EXPECT_FALSE(pathExists(tmp.at("game/mods/forge-only.jar")));
  const Lines lines = logged();
  for (const char* want : {"설치 확인: 파일 2개 확인 / 대상 아님 0개 / 문제 3개", "어긋난 파일을 한 번 더 맞추는 중...",
                           "  다시 받음 mods/a.jar", "  다시 받음 config/once.txt",
                           "  지움 mods/forge-only.jar (다른 로더(forge)용 파일이 들어 있습니다)",
                           "다시 확인: 파일 2개 확인 / 문제 0개"})
    EXPECT_TRUE(has(lines, want)) << want;
}

TEST_F(RepairTest, DuplicateRemovedByTheRepair) {
  const std::string jar = test::zipArchive({{"fabric.mod.json", R"({"id":"a"})"}});
  m.Files = {entry("mods/a-2.jar", jar, jar)};
  tmp.write("game/mods/a-2.jar", jar);
  tmp.write("game/mods/a-1.jar", jar);
  auto got = run();
  ASSERT_TRUE(got) << got.error().text();
  EXPECT_FALSE(pathExists(tmp.at("game/mods/a-1.jar")));
  const Lines lines = logged();
  EXPECT_TRUE(has(lines, "  지움 mods/a-1.jar (같은 모드(a)의 다른 판이 같이 있습니다)"));
  EXPECT_EQ(Lines(lines.end() - 2, lines.end()), (Lines{"다시 확인: 파일 1개 확인 / 문제 0개", "  ✓ mods/a-2.jar"}));
}

TEST_F(RepairTest, FailedRedownloadFailsTheInstallWithTheReport) {
  m.Files = {entry("mods/a.jar", "A", "still wrong")};
  tmp.write("game/mods/a.jar", "damaged");
  auto got = run();
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().text(), kHeader + "- mods/a.jar: 내용이 다릅니다\n" + kHints);
  const Lines lines = logged();
  ASSERT_GE(lines.size(), 6u);
  const std::string damaged = Hash{"sha256", ""}.sum("damaged").value();
  EXPECT_EQ(lines[1], "  ✗ mods/a.jar — sha256 다름 (" + damaged + " / 기대 " + m.Files[0].SHA256 + ")");
  EXPECT_EQ(lines[2], "어긋난 파일을 한 번 더 맞추는 중...");
  // The damaged download is tried once more from zero; the digests are in the log, not in the player's text.
  EXPECT_TRUE(startsWith(lines[3], "  손상     ")) << lines[3];
  EXPECT_TRUE(startsWith(lines[4], "  다시 시도 ")) << lines[4];
  EXPECT_TRUE(startsWith(lines[5], "  손상     ")) << lines[5];
  ASSERT_GE(lines.size(), 7u);
  EXPECT_TRUE(startsWith(lines[6], "  다시 받기 실패 mods/a.jar: 내려받은 파일이 손상되어")) << lines[6];
  EXPECT_TRUE(has(lines, "다시 확인: 파일 1개 확인 / 문제 1개"));
  EXPECT_EQ(readFile(tmp.at("game/mods/a.jar")), "damaged");  // a download that fails its digest writes nothing
  EXPECT_EQ(server.requests().size(), 2u);                      // one repair pass, no loop
}

// The program names the log under every failure; the report itself never does, with or without a log.
TEST_F(RepairTest, TheReportLeavesTheLogToTheProgram) {
  m.Files = {entry("mods/a.jar", "A", "still wrong")};
  logger none = logger::open({});
  auto got = verifyInstall(m, game, "", {}, {}, none);
  ASSERT_FALSE(got);
  EXPECT_TRUE(endsWith(got.error().text(), "디스크 공간이 부족할 수 있습니다"));
  EXPECT_EQ(got.error().text().find("자세한 내용"), std::string::npos);
}

TEST_F(RepairTest, ServerEntryWrittenOnceForSeveralProblems) {
  m.Server = ServerEntry{"타보로", "play.tavoro.example"};
  const verifyProblem p{problemKind::server, "servers.dat", "서버 목록에 타보로 항목이 없습니다", nullptr, ""};
  // The same pass with one server problem and with three must log and write the same.
  auto repair = [&](const std::string& dir, std::size_t count) {
    Lines out;
    const int repaired = repairProblems(m, dir, std::vector<verifyProblem>(count, p),
                                        [&](const std::string& line) { out.push_back(line); });
    EXPECT_EQ(repaired, 1);
    return out;
  };
  const std::string one = tmp.at("one"), three = tmp.at("three");
  std::filesystem::create_directories(fsPath(one));
  std::filesystem::create_directories(fsPath(three));
  const Lines once = repair(one, 1);
  EXPECT_EQ(repair(three, 3), once);
  EXPECT_EQ(readFile(joinPath({three, "servers.dat"})), readFile(joinPath({one, "servers.dat"})));

  auto got = verifyInstall(m, three, "", {}, {}, lg);
  ASSERT_TRUE(got) << got.error().text();
}

TEST_F(RepairTest, ServerRepairNeedsTheManifestRecord) {
  const verifyProblem p{problemKind::server, "servers.dat", "", nullptr, ""};
  EXPECT_EQ(repairProblems(m, game, {p}, [](const std::string&) {}), 0);
  EXPECT_FALSE(pathExists(joinPath({game, "servers.dat"})));
}

TEST(VerifyFailMessageTest, ListsEightProblemsAtMost) {
  for (std::size_t count : {1u, 8u, 9u, 12u}) {
    SCOPED_TRACE(count);
    std::vector<verifyProblem> problems;
    std::string listed;
    for (std::size_t i = 0; i < count; ++i) {
      problems.push_back({problemKind::missing, "mods/" + std::to_string(i) + ".jar", "파일이 없습니다", nullptr, ""});
      if (i < 8) listed += "- mods/" + std::to_string(i) + ".jar: 파일이 없습니다\n";
    }
    const std::string more = count > 8 ? "외 " + std::to_string(count - 8) + "개\n" : "";
    EXPECT_EQ(verifyFailMessage(problems), kHeader + listed + more + kHints);
  }
}

}  // namespace
}  // namespace tavoro
