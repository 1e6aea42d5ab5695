/*
 * Runs a child process to its end and works out what a start needs: the child's environment and
 * the full path of a program. The run is Process::start followed by wait, and an Error from either
 * reaches the caller. The searches read PATH and the file system afresh on each call and keep
 * nothing, so a file they found can be gone before it is started.
 */
#include "base/subprocess.h"

#include <filesystem>
#include <string_view>

#include "base/paths.h"
#include "base/platform.h"
#include "base/strutil.h"

namespace tavoro {
namespace {

#ifdef _WIN32
constexpr char kPathListSeparator = ';';
bool sameVariable(const std::string& a, const std::string& b) { return asciiLower(a) == asciiLower(b); }
#else
constexpr char kPathListSeparator = ':';
bool sameVariable(const std::string& a, const std::string& b) { return a == b; }
#endif

bool isRegularFile(const std::string& path) {
  // With the error_code, a path that can't be examined counts as no file instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(fsPath(path), ec);
}

}  // namespace

Result<Finished> runProcess(const Command& command, std::optional<std::chrono::milliseconds> limit) {
  auto started = Process::start(command);
  if (!started) return started.error();
  return started.value().wait(limit);
}

std::vector<std::pair<std::string, std::string>> childEnvironment(
    const std::vector<std::pair<std::string, std::string>>& parent,
    const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::vector<std::pair<std::string, std::string>> env;
  for (const auto& var : parent) {
    bool replaced = false;
    for (const auto& o : overrides) replaced = replaced || sameVariable(var.first, o.first);
    // Every parent entry with an overridden name is dropped, duplicates included, so the child
    // can't pick up the old value.
    if (!replaced) env.push_back(var);
  }
  env.insert(env.end(), overrides.begin(), overrides.end());
  return env;
}

std::optional<std::string> findOnPath(const std::string& name) {
  const std::string path = getEnv("PATH").value_or("");
  std::size_t begin = 0;
  // With ':' as separator, "/a:/b" has size 5: begin goes 0, 3, 6 and the loop ends.
  while (begin <= path.size()) {
    std::size_t end = path.find(kPathListSeparator, begin);
    if (end == std::string::npos) end = path.size();
    const std::string dir = trim(std::string_view(path).substr(begin, end - begin));
    // Moved on before the checks, or a skipped entry would be looked at forever.
    begin = end + 1;
    // A relative entry would resolve against the current folder, which may be the download folder that a
    // stranger's "powershell.exe" was saved into.
    if (dir.empty() || !fsPath(dir).is_absolute()) continue;
    const std::string candidate = joinPath({dir, name});
    if (isRegularFile(candidate)) return candidate;
  }
  return std::nullopt;
}

// PATH may lack PowerShell's folder (a shortened or damaged PATH) while PowerShell itself is there.
std::optional<std::string> findPowerShell() {
  if (auto onPath = findOnPath(kPowerShell)) return onPath;
  const std::string system = systemFolder();
  if (system.empty()) return std::nullopt;
  const std::string candidate = joinPath({system, "WindowsPowerShell", "v1.0", kPowerShell});
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fsPath(candidate), ec)) return std::nullopt;
  return candidate;
}

}  // namespace tavoro
