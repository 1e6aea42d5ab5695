#include "base/subprocess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "base/paths.h"
#include "fake_powershell.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using namespace std::chrono_literals;
using test::fakePowerShellPath;
using test::kPathListSeparator;

// The stand-in doing `actions` (see tests/tools/fake_powershell.cpp).
Command fake(const std::string& actions, std::vector<std::string> args = {}) {
  Command c;
  c.program = fakePowerShellPath();
  c.args = std::move(args);
  c.env = {{"TAVORO_FAKE_PS", actions}};
  c.noWindow = true;
  return c;
}

TEST(SubprocessTest, ArgumentsArriveUnchanged) {
  // The Windows command line is one text that the child splits again: blanks, quotes and the backslashes
  // before them must survive the round trip.
  const std::vector<std::string> args = {
      "plain", "two words", "", R"(quote"inside)", R"(ends in backslash\)", R"(C:\Program Files\)",
      R"(\\server\share)", R"(back\\"slashes\"before)", "tab\tinside", "한글 인자", "-Command"};
  auto done = runProcess(fake("args", args));
  ASSERT_TRUE(done) << done.error().text();
  std::string want;
  for (std::size_t i = 0; i < args.size(); ++i) want += "arg[" + std::to_string(i) + "]=" + args[i] + "\n";
  EXPECT_EQ(done.value().out, want);
  EXPECT_EQ(done.value().err, "");
  EXPECT_EQ(done.value().exitCode, 0);
}

TEST(SubprocessTest, EnvironmentIsTheParentsWithOverrides) {
  test::ScopedEnv inherited("TAVORO_PROC_INHERITED", "홍길동");
  test::ScopedEnv replaced("TAVORO_PROC_REPLACED", "old");
  test::ScopedEnv otherCase("Tavoro_Proc_Case", "parent");
  Command c = fake("env:TAVORO_PROC_INHERITED;env:TAVORO_PROC_REPLACED;env:TAVORO_PROC_CASE;env:TAVORO_PROC_NEW");
  c.env.insert(c.env.end(),
               {{"TAVORO_PROC_REPLACED", "new"}, {"TAVORO_PROC_CASE", "child"}, {"TAVORO_PROC_NEW", "added"}});
  auto done = runProcess(c);
  ASSERT_TRUE(done) << done.error().text();
#ifdef _WIN32
  const std::string sameNameInOtherCase = "TAVORO_PROC_CASE=child\n";  // Windows names ignore letter case
#else
  const std::string sameNameInOtherCase = "Tavoro_Proc_Case=parent\nTAVORO_PROC_CASE=child\n";
#endif
  EXPECT_EQ(done.value().out, "TAVORO_PROC_INHERITED=홍길동\nTAVORO_PROC_REPLACED=new\n" + sameNameInOtherCase +
                                  "TAVORO_PROC_NEW=added\n");
}

TEST(SubprocessTest, BothStreamsCapturedSeparatelyEvenWhenLarge) {
  auto small = runProcess(fake("out:to stdout;err:to stderr;out:again"));
  ASSERT_TRUE(small) << small.error().text();
  EXPECT_EQ(small.value().out, "to stdout\nagain\n");
  EXPECT_EQ(small.value().err, "to stderr\n");

  // Far beyond a pipe's buffer on both streams, written in turns: reading one stream after the other would
  // leave the child blocked on the other.
  const std::size_t size = 4 << 20;
  auto big = runProcess(fake("big:" + std::to_string(size)), 60s);
  ASSERT_TRUE(big) << big.error().text();
  EXPECT_FALSE(big.value().timedOut);
  EXPECT_EQ(big.value().out.size(), size);
  EXPECT_EQ(big.value().err.size(), size);
}

TEST(SubprocessTest, ExitCodes) {
  for (int code : {0, 1, 3, 255}) {
    SCOPED_TRACE(code);
    auto done = runProcess(fake("out:before;exit:" + std::to_string(code) + ";out:after"));
    ASSERT_TRUE(done) << done.error().text();
    EXPECT_EQ(done.value().exitCode, code);
    EXPECT_EQ(done.value().out, "before\n");
  }
}

TEST(SubprocessTest, TimeLimitAndKillEndTheChild) {
  const auto start = std::chrono::steady_clock::now();
  // The limit leaves a wine process under a loaded machine time to start and write its line.
  auto late = runProcess(fake("out:started;sleep:30000"), 3s);
  ASSERT_TRUE(late) << late.error().text();
  EXPECT_TRUE(late.value().timedOut);
  EXPECT_NE(late.value().exitCode, 0);
  EXPECT_EQ(late.value().out, "started\n");  // what came before the kill is kept

  auto running = Process::start(fake("sleep:30000"));
  ASSERT_TRUE(running) << running.error().text();
  std::thread killer([&] {
    std::this_thread::sleep_for(200ms);
    running.value().kill();
  });
  auto killed = running.value().wait();
  killer.join();
  ASSERT_TRUE(killed) << killed.error().text();
  EXPECT_FALSE(killed.value().timedOut);
  EXPECT_NE(killed.value().exitCode, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
}

// A grandchild that inherited the output pipes keeps them open after the child has ended; the wait must end
// with the child all the same, with everything the child wrote.
TEST(SubprocessTest, AGrandchildHoldingThePipesDoesNotHoldTheWait) {
  const auto start = std::chrono::steady_clock::now();
  auto done = runProcess(fake("out:before;err:on error;linger:8000;out:after;big:100000;exit:3"), 60s);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(done) << done.error().text();
  EXPECT_FALSE(done.value().timedOut);
  EXPECT_EQ(done.value().exitCode, 3);
  EXPECT_EQ(done.value().out.substr(0, 13), "before\nafter\n");
  EXPECT_EQ(done.value().out.size(), 13u + 100000u);
  EXPECT_EQ(done.value().err.size(), 9u + 100000u);
  EXPECT_LT(took, 5s);  // the grandchild sleeps 8 s

  auto dropped = Process::start(fake("linger:8000"));  // and the same when the Process goes without a wait
  ASSERT_TRUE(dropped) << dropped.error().text();
  std::this_thread::sleep_for(500ms);
}

TEST(SubprocessTest, MissingProgramIsAnError) {
  test::TempDir tmp;
  const std::string missing = tmp.at("no-such-program.exe");
  Command c = fake("");
  c.program = missing;
  auto failed = runProcess(c);
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().text().find(missing), std::string::npos) << failed.error().text();
}

// Makes the folder current for one test and goes back afterwards.
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const std::string& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(fsPath(dir));
  }
  ~ScopedCurrentDir() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

TEST(SubprocessTest, FindOnPath) {
  test::TempDir tmp;
  const std::string tool = tmp.write("b/tool.exe", "x");
  tmp.write("rel/tool.exe", "x");
  tmp.write("only/tool.exe.exe", "x");
  std::filesystem::create_directories(fsPath(tmp.at("a/tool.exe")));  // a folder of that name is no program
  const std::string sep(1, kPathListSeparator);
  ScopedCurrentDir here(tmp.path());

  struct Case {
    const char* name;
    std::string path;
    std::optional<std::string> want;
  } cases[] = {
      {"found after a folder without it", tmp.at("a") + sep + sep + tmp.at("b"), tool},
      {"a relative entry is skipped although it has the file", "rel" + sep + tmp.at("b"), tool},
      {"only relative entries", "rel" + sep + "." + sep + "b", std::nullopt},
      {"no extension is added or removed", tmp.at("only"), std::nullopt},
      {"empty PATH", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedEnv path("PATH", c.path);
    EXPECT_EQ(findOnPath("tool.exe"), c.want);
  }
}

}  // namespace
}  // namespace tavoro
