#include "base/atomic_file.h"

#include "base/exclusive_file.h"
#include "base/paths.h"
#include "base/temp_names.h"

namespace tavoro {
namespace {

Result<void> writeAndClose(ExclusiveFile& file, std::string_view bytes) {
  if (auto written = file.write(bytes); !written) return written;
  return file.close();
}

}  // namespace

Result<void> writeFileAtomic(const std::string& dest, std::string_view bytes, std::string_view suffix) {
  if (auto made = createDirs(parentDir(dest)); !made) return made;
  removeLeftoverTemps(parentDir(dest), baseName(dest));
  auto file = ExclusiveFile::create(runTempPath(dest, suffix));
  if (!file) return file.error();  // nothing was created: the name belongs to someone else
  auto done = writeAndClose(file.value(), bytes);
  if (done) done = replaceFile(file.value().path(), dest);
  if (!done) {
    (void)file.value().close();
    removeQuietly(file.value().path());
  }
  return done;
}

}  // namespace tavoro
