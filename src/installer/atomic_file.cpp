#include "atomic_file.h"

#include <filesystem>

#include "paths.h"

namespace tavoro {

Result<void> writeFileAtomic(const std::string& dest, std::string_view bytes, std::string_view suffix) {
  if (auto made = createDirs(parentDir(dest)); !made) return made;
  const std::string temporary = dest + std::string(suffix);
  if (auto written = writeFile(temporary, bytes); !written) return written;  // removes its partial file itself
  if (auto replaced = replaceFile(temporary, dest); !replaced) {
    std::error_code ignored;
    std::filesystem::remove(fsPath(temporary), ignored);
    return replaced;
  }
  return {};
}

}  // namespace tavoro
