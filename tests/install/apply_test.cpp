#include "install/apply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "app/pipeline.h"
#include "base/paths.h"
#include "install/containment.h"
#include "loopback_server.h"
#include "remote/work_pool.h"
#include "served_entries.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using Lines = std::vector<std::string>;
using test::pathExists;
using test::readFile;

std::string sha256(const std::string& body) { return Hash{"sha256", ""}.sum(body).value(); }

class ApplyTest : public testing::Test {
 protected:
  // A Fabric entry served by the test server, with the SHA-256 of its body.
  File entry(const std::string& path, const std::string& body, const std::string& policy = "") {
    return entries.add(path, body, body, policy);
  }

  applyOutcome apply(const Manifest& m, const std::string& mods = "", const SkipMap& skip = {}) {
    lines.clear();
    return ApplyWith(m, game, mods, skip, [this](const std::string& line) { lines.push_back(line); });
  }

  std::size_t downloads() const { return server.requests().size(); }

  test::LoopbackServer server;
  test::TempDir tmp;
  std::string game = tmp.at("game");
  Lines lines;

 private:
  test::ServedEntries entries{server};
};

Manifest manifestOf(std::vector<File> files, std::vector<std::string> remove = {}) {
  Manifest m;
  m.Files = std::move(files);
  m.Remove = std::move(remove);
  return m;
}

TEST_F(ApplyTest, EachPolicyAgainstWhatIsOnDisk) {
  enum Disk { absent, matching, differing };
  struct Case {
    const char* policy;
    Disk disk;
    const char* line;  // the verb field and what follows the path
    int installed, updated, skipped;
  } cases[] = {
      {"always", absent, "  설치     %s", 1, 0, 0},
      {"always", matching, "  최신     %s", 0, 0, 1},
      {"always", differing, "  갱신     %s", 0, 1, 0},
      {"", matching, "  최신     %s", 0, 0, 1},
      {"", differing, "  갱신     %s", 0, 1, 0},
      {"once", absent, "  설치     %s", 1, 0, 0},
      {"once", differing, "  건너뜀   %s (이미 있음)", 0, 0, 1},
      {"never", absent, "  설치     %s", 1, 0, 0},
      {"never", differing, "  건너뜀   %s (이미 있음)", 0, 0, 1},
      {"optional", absent, "  설치     %s", 1, 0, 0},
      {"optional", matching, "  최신     %s", 0, 0, 1},
      {"optional", differing, "  갱신     %s", 0, 1, 0},
      {"Always", absent, "  설치     %s", 1, 0, 0},
      {"Always", matching, "  갱신     %s", 0, 1, 0},
      {"other", matching, "  갱신     %s", 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.policy) + " " + std::to_string(c.disk));
    test::TempDir fresh;
    game = fresh.at("game");
    File f = entry("mods/x-1.jar", "new content", c.policy);
    const std::string dest = joinPath({game, "mods", "x-1.jar"});
    if (c.disk != absent) fresh.write("game/mods/x-1.jar", c.disk == matching ? "new content" : "old content");
    const std::size_t before = downloads();

    const applyOutcome out = apply(manifestOf({f}));
    ASSERT_FALSE(out.error) << out.error->text();
    EXPECT_EQ(lines, Lines{format(c.line, f.Path)});
    EXPECT_EQ(out.result.Installed, c.installed);
    EXPECT_EQ(out.result.Updated, c.updated);
    EXPECT_EQ(out.result.Skipped, c.skipped);
    const bool downloaded = c.installed + c.updated > 0;
    EXPECT_EQ(downloads() - before, downloaded ? 1u : 0u);
    EXPECT_EQ(out.result.Written, downloaded ? std::optional<std::set<std::string>>({f.Path}) : std::nullopt);
    EXPECT_EQ(readFile(dest), c.disk == differing && !downloaded ? "old content" : "new content");
  }
}

TEST_F(ApplyTest, EntryWithoutDigestIsDownloadedOnEveryRun) {
  File f = entry("config/a.json", "{}");
  f.SHA256.clear();
  tmp.write("game/config/a.json", "{}");
  const applyOutcome out = apply(manifestOf({f}));
  EXPECT_EQ(lines, Lines{"  갱신     config/a.json"});
  EXPECT_EQ(out.result.Updated, 1);
}

TEST_F(ApplyTest, OptionalVersionIsReceivedOncePerModsFolder) {
  File v1 = entry("mods/extra-1.jar", "v1", "optional");
  v1.Key = "extra";
  const std::string record = joinPath({game, "config", "tavoro-optional.json"});

  // Already on disk with the right digest: recorded without a download.
  tmp.write("game/mods/extra-1.jar", "v1");
  applyOutcome out = apply(manifestOf({v1}));
  EXPECT_EQ(lines, Lines{"  최신     mods/extra-1.jar"});
  EXPECT_EQ(downloads(), 0u);
  EXPECT_EQ(readFile(record), "{\n  \"extra\": \"extra-1.jar\"\n}");

  // The player deleted it: it does not come back.
  std::filesystem::remove(fsPath(joinPath({game, "mods", "extra-1.jar"})));
  out = apply(manifestOf({v1}));
  EXPECT_EQ(lines, Lines{"  건너뜀   mods/extra-1.jar (선택 모드 — 이 판은 이미 받음)"});
  EXPECT_EQ(out.result.Skipped, 1);
  EXPECT_FALSE(pathExists(joinPath({game, "mods", "extra-1.jar"})));

  // A new version of the same mod is downloaded once.
  File v2 = entry("mods/extra-2.jar", "v2", "optional");
  v2.Key = "extra";
  out = apply(manifestOf({v2}));
  EXPECT_EQ(lines, Lines{"  설치     mods/extra-2.jar"});
  EXPECT_EQ(readFile(record), "{\n  \"extra\": \"extra-2.jar\"\n}");
  std::filesystem::remove(fsPath(joinPath({game, "mods", "extra-2.jar"})));
  out = apply(manifestOf({v2}));
  EXPECT_EQ(lines, Lines{"  건너뜀   mods/extra-2.jar (선택 모드 — 이 판은 이미 받음)"});
  EXPECT_EQ(downloads(), 1u);
}

TEST_F(ApplyTest, SeparateModsFolderInheritsOnlyVersionsItHolds) {
  const std::string mods = tmp.at("instance/mods");
  const std::string shared = "{\n  \"a\": \"a-1.jar\",\n  \"b\": \"b-1.jar\"\n}";
  tmp.write("game/config/tavoro-optional.json", shared);
  tmp.write("instance/mods/a-1.jar", "player's copy");
  File a = entry("mods/a-1.jar", "a", "optional"), b = entry("mods/b-1.jar", "b", "optional");
  a.Key = "a";
  b.Key = "b";

  const applyOutcome out = apply(manifestOf({a, b}), mods);
  ASSERT_FALSE(out.error) << out.error->text();
  EXPECT_EQ(lines, (Lines{"  건너뜀   mods/a-1.jar (선택 모드 — 이 판은 이미 받음)", "  설치     mods/b-1.jar"}));
  EXPECT_EQ(readFile(joinPath({mods, "a-1.jar"})), "player's copy");
  EXPECT_EQ(readFile(joinPath({mods, "b-1.jar"})), "b");
  EXPECT_EQ(readFile(joinPath({mods, ".tavoro-optional.json"})), shared);
  EXPECT_EQ(readFile(joinPath({game, "config", "tavoro-optional.json"})), shared);
}

TEST_F(ApplyTest, RoutesEntriesAndHonoursSkipMapAndLoader) {
  const std::string mods = tmp.at("instance/mods");
  File forge = entry("mods/forge-only.jar", "f");
  forge.Loader = "forge";
  File fabric = entry("mods\\sub\\fabric.jar", "fa");
  fabric.Loader = "FABRIC";
  const Manifest m = manifestOf({entry("options.txt", "keys"), forge, fabric, entry("Mods/x.jar", "x"),
                                 entry("mods/y.jar", "y"), entry("config/z.json", "z")});

  const applyOutcome out = apply(m, mods, {{"options.txt", "설정 파일"}});
  ASSERT_FALSE(out.error) << out.error->text();
  EXPECT_EQ(lines, (Lines{"  건너뜀   options.txt (설정 파일)", "  설치     mods\\sub\\fabric.jar", "  설치     Mods/x.jar",
                          "  설치     mods/y.jar", "  설치     config/z.json"}));
  // The settings file the skip map takes is merged by a step of its own: a first install counts as one.
  EXPECT_EQ(out.result.Skipped, 0);
  EXPECT_EQ(out.result.Installed, 4);
  EXPECT_EQ(downloads(), 4u);
  EXPECT_FALSE(pathExists(joinPath({game, "options.txt"})));
  EXPECT_EQ(readFile(joinPath({mods, "sub", "fabric.jar"})), "fa");
  EXPECT_EQ(readFile(joinPath({game, "Mods", "x.jar"})), "x");
  EXPECT_EQ(readFile(joinPath({mods, "y.jar"})), "y");
  EXPECT_EQ(readFile(joinPath({game, "config", "z.json"})), "z");
  EXPECT_EQ(out.result.Written,
            (std::set<std::string>{"mods\\sub\\fabric.jar", "Mods/x.jar", "mods/y.jar", "config/z.json"}));
}

// The skip map names a destination, not a text: every spelling of options.txt is left to the key merge instead of
// overwriting the player's settings.
TEST_F(ApplyTest, SkipMapMatchesEverySpellingOfADestination) {
  const std::string player = tmp.write("game/options.txt", "key_key.inventory:key.keyboard.e\n");
  const std::string spellings[] = {
      "./options.txt", "/options.txt", "options.txt/", "\\options.txt",
#ifdef _WIN32
      "Options.TXT",
#endif
  };
  for (const std::string& path : spellings) {
    SCOPED_TRACE(path);
    const applyOutcome out = apply(manifestOf({entry(path, "server keys")}), "", {{"options.txt", "키 설정"}});
    ASSERT_FALSE(out.error) << out.error->text();
    EXPECT_EQ(lines, Lines{"  건너뜀   " + path + " (키 설정)"});
    EXPECT_EQ(readFile(player), "key_key.inventory:key.keyboard.e\n");
  }
  EXPECT_EQ(downloads(), 0u);
}

// The mirror pass leaves out what is not a mod; an entry of another loader that lands at one of our mods is no
// reason to leave that mod out.
TEST_F(ApplyTest, MirrorFolderGetsEveryModOfThisLoader) {
  const std::string mirror = tmp.at("mirror/mods");
  File forge = entry("./mods/x.jar", "forge x");
  forge.Loader = "forge";
  const Manifest m = manifestOf({entry("mods/x.jar", "x"), forge, entry("config/c.json", "c")});
  logger lg = logger::open({});
  auto mirrored = applyMirrorModsDir(m, game, mirror, {}, lg);
  ASSERT_TRUE(mirrored) << mirrored.error().text();
  EXPECT_EQ(readFile(joinPath({mirror, "x.jar"})), "x");
  EXPECT_FALSE(pathExists(joinPath({game, "config", "c.json"})));
}

TEST_F(ApplyTest, FileDestination) {
  struct Case {
    const char* path;
    const char* mods;  // relative to tmp; "" for none
    std::string dest, root;
  } cases[] = {
      {"mods/x.jar", "instance/mods", joinPath({tmp.path(), "instance", "mods", "x.jar"}), tmp.at("instance/mods")},
      {"mods/x.jar", "", joinPath({game, "mods", "x.jar"}), joinPath({game, "mods"})},
      {"config/x.json", "instance/mods", joinPath({game, "config", "x.json"}), game},
      {"Mods/x.jar", "instance/mods", joinPath({game, "Mods", "x.jar"}), game},
      {"mods\\a\\b.jar", "instance/mods", joinPath({tmp.path(), "instance", "mods", "a", "b.jar"}),
       tmp.at("instance/mods")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    File f;
    f.Path = c.path;
    const fileTarget t = fileDest(f, game, *c.mods ? tmp.at(c.mods) : "");
    EXPECT_EQ(t.dest, c.dest);
    EXPECT_EQ(t.root, c.root);
  }
}

// A destination outside its folder stops the run before anything else is written, deleted or recorded.
TEST_F(ApplyTest, DestinationOutsideItsFolderStopsTheRun) {
  struct Case {
    const char* path;
    const char* mods;  // relative to tmp; "" for the game folder's own
  } cases[] = {
      {"mods/../../evil.jar", "instance/mods"},
      {"mods/../config/evil.json", ""},
      {"config/../../evil.json", ""},
      {"mods/", "instance/mods"},  // the folder itself: its ".part" file would land beside it
      {".", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    test::TempDir fresh;
    game = fresh.at("game");
    fresh.write("game/config/old.cfg", "old");
    File first = entry("mods/first.jar", "1", "optional");
    File bad = entry(c.path, "evil");
    File after = entry("config/after.json", "after");

    const std::size_t before = downloads();

    const applyOutcome out =
        apply(manifestOf({first, bad, after}, {"config/old.cfg"}), *c.mods ? fresh.at(c.mods) : "");
    ASSERT_TRUE(out.error);
    // Refused before anything is fetched: the file step is all or nothing.
    EXPECT_EQ(downloads() - before, 0u);
    EXPECT_EQ(out.error->text(), std::string("허용되지 않은 경로: ") + c.path);
    EXPECT_EQ(out.result.Installed, 0);
    EXPECT_EQ(lines, Lines{});
    EXPECT_FALSE(pathExists(joinPath({game, "mods", "first.jar"})));
    EXPECT_FALSE(pathExists(joinPath({game, "config", "after.json"})));
    EXPECT_FALSE(pathExists(fresh.at("evil.jar")));
    EXPECT_FALSE(pathExists(fresh.at("evil.json")));
    EXPECT_EQ(readFile(joinPath({game, "config", "old.cfg"})), "old");
    EXPECT_FALSE(pathExists(joinPath({game, "config", "tavoro-optional.json"})));
    EXPECT_FALSE(pathExists(fresh.at("instance/.tavoro-optional.json")));
  }
}

// The third line says what to do: only the operator can bring back a file the server does not have; anything
// else may pass.
TEST_F(ApplyTest, AFailedDownloadSaysWhatToDo) {
  struct Case {
    int status;
    const char* want;
  } cases[] = {
      {404, "파일을 받지 못했습니다: mods/b.jar\n서버에 파일이 없습니다 (HTTP 404)\n관리자에게 알려 주세요."},
      {410, "파일을 받지 못했습니다: mods/b.jar\n서버 오류 (HTTP 410)\n관리자에게 알려 주세요."},
      {403, "파일을 받지 못했습니다: mods/b.jar\n서버 오류 (HTTP 403)\n잠시 후 다시 실행해 주세요."},
      {503, "파일을 받지 못했습니다: mods/b.jar\n서버 오류 (HTTP 503)\n잠시 후 다시 실행해 주세요."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    File failing = entry("mods/b.jar", "b");
    server.serve("/status-" + std::to_string(c.status), "", c.status);
    failing.URL = server.url("/status-" + std::to_string(c.status));
    const applyOutcome out = apply(manifestOf({failing}));
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->text(), c.want);
  }
}

TEST_F(ApplyTest, AFileThatNeverArrivesChangesNothing) {
  tmp.write("game/config/a.json", "old a");
  File missing = entry("config/new/b.json", "b");
  missing.URL = server.url("/nowhere");
  const applyOutcome out = apply(manifestOf({entry("config/a.json", "a"), missing, entry("mods/c.jar", "c")},
                                            {"config/a.json"}));
  ASSERT_TRUE(out.error);
  EXPECT_EQ(out.error->text(),
            "파일을 받지 못했습니다: config/new/b.json\n서버에 파일이 없습니다 (HTTP 404)\n관리자에게 알려 주세요.");
  EXPECT_EQ(out.result.Installed + out.result.Updated, 0);
  // The old file is untouched, nothing new is placed, and no folder or temporary file is left behind.
  EXPECT_EQ(readFile(joinPath({game, "config", "a.json"})), "old a");
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::recursive_directory_iterator(fsPath(game))) left.push_back(pathText(e.path()));
  EXPECT_EQ(left, (Lines{joinPath({game, "config"}), joinPath({game, "config", "a.json"})}));
  // The technical cause and the address are in the log.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "  실패     config/new/b.json: HTTP 404 (" + missing.URL + ")");
}

// The player stopped while the files came: they all arrived, yet nothing is placed, no removal runs and no
// folder or temporary file is left.
TEST_F(ApplyTest, StopBeforePlacingChangesNothing) {
  tmp.write("game/config/a.json", "old a");
  transferWatch watch;
  int asked = 0;
  watch.beginPlacing = [&asked] {
    ++asked;
    return false;
  };
  const Manifest m = manifestOf({entry("config/a.json", "a"), entry("config/new/b.json", "b")}, {"config/a.json"});
  const applyOutcome out = ApplyWith(m, game, "", {}, [](const std::string&) {}, watch);
  EXPECT_TRUE(out.stopped);
  EXPECT_FALSE(out.error);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(downloads(), 2u);
  EXPECT_EQ(readFile(joinPath({game, "config", "a.json"})), "old a");
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::recursive_directory_iterator(fsPath(game))) left.push_back(pathText(e.path()));
  EXPECT_EQ(left, (Lines{joinPath({game, "config"}), joinPath({game, "config", "a.json"})}));
}

// With random delays per file, a run with six downloads at once writes exactly what a run with one at a time
// writes: the same lines in manifest order, the same counts, the same files.
TEST_F(ApplyTest, ParallelRunReadsLikeOneAtATime) {
  std::mt19937 random(7);
  std::vector<File> files;
  for (int i = 0; i < 14; ++i) {
    const std::string body = "body " + std::to_string(i);
    const std::string route = "/slow/" + std::to_string(i);
    const int delay = std::uniform_int_distribution<int>(0, 60)(random);
    server.route(route, [body, delay](const test::Request&) {
      test::Reply r;
      r.body = body;
      r.delay = std::chrono::milliseconds(delay);
      return r;
    });
    File f;
    f.Path = (i % 3 == 0 ? "config/c" : "mods/m") + std::to_string(i) + ".jar";
    f.URL = server.url(route);
    f.SHA256 = sha256(body);
    f.Overwrite = i % 4 == 1 ? "once" : "";
    files.push_back(f);
  }
  const Manifest m = manifestOf(files, {"mods/old.jar"});
  struct Run {
    Lines lines;
    applyResult result;
    std::vector<std::string> contents;
  };
  const auto runWith = [&](std::size_t workers) {  // in the same folder both times: the removal line names it
    game = tmp.at("game");
    std::filesystem::remove_all(fsPath(game));
    tmp.write("game/mods/m1.jar", "kept by its policy");
    tmp.write("game/mods/m2.jar", "body 2");  // up to date
    tmp.write("game/mods/m4.jar", "outdated");
    tmp.write("game/mods/old.jar", "removed");
    setTransferWorkers(workers);
    const applyOutcome out = apply(m);
    setTransferWorkers(kParallelTransfers);
    EXPECT_FALSE(out.error);
    Run run{lines, out.result, {}};
    for (const auto& f : files) run.contents.push_back(readFile(fileDest(f, game, "").dest));
    return run;
  };
  const Run one = runWith(1);
  const std::size_t before = server.requests().size();
  const Run six = runWith(6);
  EXPECT_EQ(six.lines, one.lines);
  EXPECT_EQ(six.contents, one.contents);
  EXPECT_EQ(six.result.Installed, one.result.Installed);
  EXPECT_EQ(six.result.Updated, one.result.Updated);
  EXPECT_EQ(six.result.Skipped, one.result.Skipped);
  EXPECT_EQ(six.result.Disabled, 1);
  EXPECT_EQ(six.result.Written, one.result.Written);
  EXPECT_EQ(server.requests().size() - before, 12u);  // all but the kept and the up-to-date file
  EXPECT_GT(server.peakConcurrent(), 1);
  EXPECT_LE(server.peakConcurrent(), static_cast<int>(kParallelTransfers));
}

TEST_F(ApplyTest, RemovalListCoversBothModsFolders) {
  const std::string mods = tmp.at("instance/mods");
  tmp.write("game/mods/old.jar", "1");
  tmp.write("instance/mods/old.jar", "2");
  tmp.write("game/config/old.cfg", "3");
  tmp.write("game/config/full/keep.txt", "4");
  tmp.write("game/climb.jar", "5");

  const applyOutcome out = apply(
      manifestOf({}, {"mods/old.jar", "config\\old.cfg", "config/absent.cfg", "mods/../climb.jar", "config/full"}),
      mods);
  ASSERT_FALSE(out.error);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3),
            (Lines{"  제거     " + joinPath({game, "mods", "old.jar"}), "  제거     " + joinPath({mods, "old.jar"}),
                   "  제거     " + joinPath({game, "config", "old.cfg"})}));
  EXPECT_EQ(lines[3].rfind("  경고     config/full 제거 실패: ", 0), 0u) << lines[3];
  EXPECT_EQ(out.result.Disabled, 3);
  EXPECT_FALSE(pathExists(joinPath({game, "mods", "old.jar"})));
  EXPECT_FALSE(pathExists(joinPath({mods, "old.jar"})));
  EXPECT_TRUE(pathExists(joinPath({game, "climb.jar"})));  // ".." entries are passed over
  EXPECT_TRUE(pathExists(joinPath({game, "config", "full", "keep.txt"})));
}

// Whatever the removal list says, nothing outside the game folder and the mods folder is touched, nor are
// the folders themselves.
TEST_F(ApplyTest, RemovalNeverLeavesItsFolders) {
  const std::string mods = tmp.at("instance/mods");
  std::filesystem::create_directories(fsPath(game));
  std::filesystem::create_directories(fsPath(mods));
  const std::string victim = tmp.write("victim.txt", "precious");
  std::string backslashed = victim;
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  struct Case {
    std::string entry;
    int warnings;
  } cases[] = {
      {victim, 0},       // joined below the game folder, where nothing is
      {backslashed, 0},
      {"\\\\?\\" + victim, 0},
      {"\\\\127.0.0.1\\share\\victim.txt", 0},
      {"C:\\Windows\\victim.txt", 0},
      {"", 1},           // the game folder itself
      {".", 1},
      {"/", 1},
      {"mods/", 1},      // the separate mods folder itself; the game folder's "mods" does not exist
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const applyOutcome out = apply(manifestOf({}, {c.entry}), mods);
    ASSERT_FALSE(out.error);
    EXPECT_EQ(out.result.Disabled, 0);
    EXPECT_EQ(lines, Lines(c.warnings, "  경고     " + c.entry + " 제거하지 않음: 허용되지 않은 경로"));
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_TRUE(pathExists(game));
    EXPECT_TRUE(pathExists(mods));
  }
}

TEST_F(ApplyTest, FailedRecordWriteIsAWarningAndTheRunGoesOn) {
  tmp.write("game/config", "a file where the folder should be");
  tmp.write("game/old.txt", "old");
  const applyOutcome out = apply(manifestOf({entry("mods/o.jar", "o", "optional")}, {"old.txt"}));
  ASSERT_FALSE(out.error) << out.error->text();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "  설치     mods/o.jar");
  EXPECT_EQ(lines[1].rfind("  경고     선택 모드 기록 실패: ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], "  제거     " + joinPath({game, "old.txt"}));
}

TEST(ApplyContainment, InsideMeansStrictlyBelowTheRoot) {
  test::TempDir tmp;
  const std::string root = tmp.at("game");
  struct Case {
    std::string path;
    bool inside;
  } cases[] = {
      {joinPath({root, "mods", "x.jar"}), true},
      {root + "/config/../x.json", true},
      {root, false},
      {root + "/", false},
      {tmp.at("game2/x.jar"), false},
      {tmp.at("x.jar"), false},
      {root + "/../x.jar", false},
#ifdef _WIN32
      {tmp.at("GAME/x.jar"), true},  // Windows names ignore letter case, drive letters too
      {std::string(1, static_cast<char>(root[0] ^ 0x20)) + joinPath({root, "x.jar"}).substr(1), true},
      {std::string(1, root[0] == 'Q' ? 'R' : 'Q') + joinPath({root, "x.jar"}).substr(1), false},  // another drive
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(isInside(root, c.path), c.inside);
  }
}

// Links on the way are followed to where they lead: a link inside the root that leads out of it is outside,
// a root that is itself a link is measured from its target, and a link at the path itself (replaced by a
// rename or removed by a deletion, never followed) is inside.
TEST(ApplyContainment, LinksAreMeasuredWhereTheyLead) {
  test::TempDir tmp;
  const std::string game = tmp.at("game");
  tmp.write("outside/profiles.json", "x");
  tmp.write("game/real-config/a.json", "x");
  tmp.write("mods-on-another-drive/a.jar", "x");
  const struct {
    const char* link;
    const char* target;
  } links[] = {
      {"game/config", "outside"}, {"game/mods", "mods-on-another-drive"},          {"game/shaders", "game/real-config"},
      {"game/gone", "nowhere"},   {"game/profiles.json", "outside/profiles.json"}, {"game-link", "game"},
  };
  for (const auto& l : links)
    if (!test::makeSymlink(tmp.at(l.target), tmp.at(l.link))) GTEST_SKIP() << "no symbolic links here";
  const struct {
    const char* root;
    const char* path;
    bool inside;
  } cases[] = {
      {"game", "game/config/x.json", false},
      {"game", "game/config/new/folders/x.json", false},
      {"game", "game/shaders/x.txt", true},  // a link that stays inside
      {"game", "game/gone/x.txt", false},    // a link leading nowhere can't be measured
      {"game", "game/profiles.json", true},  // the link itself
      {"game", "game/new/folders/x.txt", true},
      {"game/mods", "game/mods/x.jar", true},
      {"game/mods", "game/mods/sub/x.jar", true},
      {"game", "game/mods/x.jar", false},  // measured from the game folder, the mods folder leads out
      {"game-link", "game-link/options.txt", true},
      {"game-link", "game-link/config/x.json", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(isInside(tmp.at(c.root), tmp.at(c.path)));
    EXPECT_EQ(staysInside(tmp.at(c.root), tmp.at(c.path)), c.inside);
  }
}

// The same rules in a whole application: nothing is written or deleted through a link that leads out, and a
// mods folder that is a link is written and cleaned where it leads.
TEST_F(ApplyTest, LinksLeadingOutAreNeitherWrittenNorDeletedThrough) {
  const std::string outside = tmp.write("outside/old.cfg", "the player's other file");
  const std::string otherDrive = tmp.at("mods-on-another-drive");
  tmp.write("mods-on-another-drive/old.jar", "old");
  ASSERT_TRUE(createDirs(game));
  if (!test::makeSymlink(tmp.at("outside"), joinPath({game, "config"})) ||
      !test::makeSymlink(otherDrive, joinPath({game, "mods"})))
    GTEST_SKIP() << "no symbolic links here";

  const applyOutcome removal =
      apply(manifestOf({entry("mods/new.jar", "new", "optional")}, {"config/old.cfg", "mods/old.jar"}));
  ASSERT_FALSE(removal.error) << removal.error->text();
  EXPECT_EQ(readFile(joinPath({otherDrive, "new.jar"})), "new");
  EXPECT_FALSE(pathExists(joinPath({otherDrive, "old.jar"})));
  EXPECT_EQ(readFile(outside), "the player's other file");
  EXPECT_EQ(lines, (Lines{"  설치     mods/new.jar",
                          "  경고     선택 모드 기록 실패: 허용되지 않은 경로: " +
                              joinPath({game, "config", "tavoro-optional.json"}),
                          "  경고     config/old.cfg 제거하지 않음: 허용되지 않은 경로",
                          "  제거     " + joinPath({game, "mods", "old.jar"})}));
  EXPECT_FALSE(pathExists(tmp.at("outside/tavoro-optional.json")));

  const applyOutcome write = apply(manifestOf({entry("config/x.json", "x")}));
  ASSERT_TRUE(write.error);
  EXPECT_EQ(write.error->text(), "허용되지 않은 경로: config/x.json");
  EXPECT_FALSE(pathExists(tmp.at("outside/x.json")));
}

}  // namespace
}  // namespace tavoro
