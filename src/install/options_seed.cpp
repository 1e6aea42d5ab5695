#include "install/options_seed.h"

#include "base/atomic_file.h"
#include "base/paths.h"
#include "base/textfmt.h"

namespace tavoro {

Result<bool> seedOptionsFile(const std::string& from, const std::string& dest, const LineSink& log) {
  if (from.empty() || exists(dest) || !exists(from) || isDir(from) || mustAbs(from) == mustAbs(dest)) return false;
  auto text = readFile(from);
  if (!text) return text.error();
  if (auto written = writeFileAtomic(dest, text.value()); !written) return written.error();
  log(format("  설정     options.txt: 플레이어의 설정에서 시작 (%s)", from));
  return true;
}

}  // namespace tavoro
