#pragma once
// Window tests with the stand-in PowerShell (tests/tools/fake_powershell.cpp): every temporary file lands in the
// test's own folder (tempDir() follows TMPDIR on POSIX, TMP on Windows), so a test sees what is left behind, and
// the stand-in is the only PowerShell on PATH. What each window run received is read back from its "envlog".

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/paths.h"
#include "fake_powershell.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace tavoro::test {

/// One variable as the stand-in saw it.
struct SeenValue {
  std::string value;
  bool isFile = false;  ///< the value named an existing file while the window ran
  bool operator==(const SeenValue&) const = default;
};

/// What one window run received: its TAVORO_* variables and its script.
struct SeenWindow {
  std::map<std::string, SeenValue> env;
  SeenValue script;
};

class FakeWindowTest : public ::testing::Test {
 protected:
  TempDir records;  // the stand-in's records, made before TMP points into `temp`, so they are not left-overs
  const std::string envLog = records.at("envlog.txt");
  TempDir temp;
  ScopedEnv tmpdir{"TMPDIR", temp.path()};
  ScopedEnv tmp{"TMP", temp.path()};
  ScopedEnv path{"PATH", fakePowerShellDir()};

  /// The names of everything in the temporary folder.
  std::vector<std::string> leftOver() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(fsPath(temp.path())))
      names.push_back(pathText(e.path().filename()));
    return names;
  }

  /// The windows the stand-in logged through "envlog:" + envLog, in order.
  std::vector<SeenWindow> seenWindows() const {
    std::vector<SeenWindow> windows(1);
    const std::string text = readFile(envLog);
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
      std::string line = text.substr(begin, end - begin);
      if (line == "---") {
        windows.emplace_back();
        continue;
      }
      SeenValue seen;
      seen.isFile = line.size() >= 7 && line.compare(line.size() - 7, 7, " [file]") == 0;
      if (seen.isFile) line.resize(line.size() - 7);
      const std::size_t eq = line.find('=');
      seen.value = line.substr(eq + 1);
      if (line.compare(0, eq, "script") == 0) windows.back().script = seen;
      else windows.back().env[line.substr(0, eq)] = seen;
    }
    windows.pop_back();  // after the last "---"
    return windows;
  }

  /// The variable names a window received.
  static std::vector<std::string> names(const SeenWindow& w) {
    std::vector<std::string> out;
    for (const auto& [name, value] : w.env) out.push_back(name);
    return out;
  }
};

}  // namespace tavoro::test
