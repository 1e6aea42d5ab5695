#include "base/atomic_file.h"

#include <filesystem>
#include <mutex>
#include <set>

#include "base/exclusive_file.h"
#include "base/paths.h"
#include "base/platform.h"
#include "base/temp_names.h"

namespace tavoro {
namespace {

Result<void> writeAndClose(ExclusiveFile& file, std::string_view bytes) {
  if (auto written = file.write(bytes); !written) return written;
  return file.close();
}

// The new file keeps the old one's mode: a player who made options.txt read-only, so that the game keeps their
// settings, still has it read-only after the merge. Windows refuses to replace a read-only file, so the
// attribute is lifted for the rename and set again on the new file.
Result<void> replaceKeepingMode(const std::string& temp, const std::string& dest) {
  const auto mode = fileMode(dest);
  if (!mode) return replaceFile(temp, dest);
  (void)setFileMode(dest, *mode | std::filesystem::perms::owner_write);
  auto replaced = replaceFile(temp, dest);
  (void)setFileMode(dest, *mode);  // the new file, or the old one again when the rename failed
  return replaced;
}

// A killed run's temporary files for `dest` are looked for once a run: the progress window's status file is
// rewritten several times a second, and each look lists its whole folder (the temporary folder).
void removeLeftoversOnce(const std::string& dest) {
  static std::mutex mu;
  static std::set<std::string> swept;
  {
    std::lock_guard<std::mutex> lock(mu);
    if (!swept.insert(dest).second) return;
  }
  removeLeftoverTemps(parentDir(dest), baseName(dest));
}

}  // namespace

Result<void> writeFileAtomic(const std::string& dest, std::string_view bytes, std::string_view suffix) {
  if (auto made = createDirs(parentDir(dest)); !made) return made;
  removeLeftoversOnce(dest);
  auto file = ExclusiveFile::create(runTempPath(dest, suffix));
  if (!file) return file.error();  // nothing was created: the name belongs to someone else
  auto done = writeAndClose(file.value(), bytes);
  if (done) done = replaceKeepingMode(file.value().path(), dest);
  if (!done) {
    (void)file.value().close();
    removeQuietly(file.value().path());
  }
  return done;
}

}  // namespace tavoro
