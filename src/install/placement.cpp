#include "install/placement.h"

#include <algorithm>
#include <filesystem>

#include "base/paths.h"
#include "base/platform.h"
#include "base/temp_names.h"
#include "base/textfmt.h"

namespace tavoro {
namespace {

// A file placed in this run, and the name its predecessor waits under ("" when there was none).
struct placed {
  std::string dest;
  std::string aside;
};

// Clears a read-only file's attribute so that Windows lets it be deleted: a managed file is the manifest's to
// replace, however the player marked it.
void makeWritable(const std::string& path) {
  const auto mode = fileMode(path);
  if (mode && (*mode & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
    (void)setFileMode(path, *mode | std::filesystem::perms::owner_write);
}

// Puts the folder back as it was: every placed file taken away, every set-aside file renamed back.
void rollBack(const std::vector<placed>& done, const LineSink& log) {
  for (auto it = done.rbegin(); it != done.rend(); ++it) {
    if (it->aside.empty()) {
      removeQuietly(it->dest);
    } else if (const std::error_code ec = renameOver(it->aside, it->dest)) {
      log(format("  경고     %s 되돌리지 못함 (%s 에 남겨 둠): %v", it->dest, it->aside, systemErrorText(ec)));
    }
  }
}

// The failure of one step: logged with the system's text, returned with the player's.
Error failed(const placementJob& job, const std::string& step, const std::error_code& ec, const LineSink& log) {
  log(format("  오류     %s %s: %v", step, job.dest, systemErrorText(ec)));
  return refusalError(job.shown, ec, job.dest);
}

Result<void> placeEach(const std::vector<placementJob>& jobs, std::vector<placed>& done, const LineSink& log) {
  for (const placementJob& job : jobs) {
    placed p{job.dest, ""};
    // A folder of that name is not a file to set aside: moving it would carry the player's files away.
    if (isDir(job.dest)) return failed(job, "rename", std::make_error_code(std::errc::is_a_directory), log);
    if (exists(job.dest)) {
      p.aside = runTempPath(job.dest, ".old");
      if (const std::error_code ec = renameOver(job.dest, p.aside)) return failed(job, "set aside", ec, log);
      done.push_back(p);  // from here the old file must come back on failure
      if (const std::error_code ec = renameOver(job.part, job.dest)) return failed(job, "rename", ec, log);
      continue;
    }
    if (const std::error_code ec = renameOver(job.part, job.dest)) return failed(job, "rename", ec, log);
    done.push_back(p);
  }
  return {};
}

}  // namespace

Result<void> placeAllOrNothing(const std::vector<placementJob>& jobs, const LineSink& log) {
  std::vector<placed> done;
  auto result = placeEach(jobs, done, log);
  if (!result) {
    rollBack(done, log);  // also an old file set aside whose new one could not follow
    for (const auto& job : jobs) removeQuietly(job.part);
    return result;
  }
  for (const auto& p : done) {
    if (p.aside.empty()) continue;
    makeWritable(p.aside);
    removeQuietly(p.aside);
  }
  return {};
}

std::vector<std::string> restoreSetAside(const std::string& dir, const LineSink& log) {
  std::vector<std::string> restored;
  std::vector<std::pair<std::string, std::string>> found;  // set-aside name, original name
  for (const std::string& name : folderNames(dir).value_or(std::vector<std::string>{}))
    if (auto original = otherRunsSetAside(name)) found.emplace_back(name, *original);
  std::sort(found.begin(), found.end());  // the log reads the same on every system
  for (const auto& [aside, original] : found) {
    const std::string from = joinPath({dir, aside});
    const std::string to = joinPath({dir, original});
    if (isDir(to)) continue;  // not a file that run set aside for itself
    if (const std::error_code renamed = renameOver(from, to)) {
      log(format("  경고     %s 되돌리지 못함: %v", to, systemErrorText(renamed)));
      continue;
    }
    restored.push_back(to);
  }
  return restored;
}

}  // namespace tavoro
