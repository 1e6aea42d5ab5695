#include "fuzz_support.h"

#include <filesystem>
#include <optional>

#include "base/paths.h"
#include "launchers/db_copy.h"

namespace tavoro::fuzz {

std::vector<std::string> splitAtNul(std::string_view input, std::size_t pieces) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i + 1 < pieces; ++i) {
    const std::size_t nul = input.find('\0');
    out.emplace_back(input.substr(0, nul));
    input = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
  }
  out.emplace_back(input);
  return out;
}

const std::string& scratchDir() {
  static const std::optional<TempFolder> folder = [] {
    auto made = TempFolder::create("tavoro-fuzz-");
    require(static_cast<bool>(made));
    return std::optional<TempFolder>(std::move(made).value());
  }();
  return folder->path();
}

std::string freshDir(const std::string& name) {
  const std::string dir = joinPath({scratchDir(), name});
  std::error_code ec;
  std::filesystem::remove_all(fsPath(dir), ec);
  require(static_cast<bool>(createDirs(dir)));
  return dir;
}

std::string systemView(const std::string& path) { return path.substr(0, path.find('\0')); }

}  // namespace tavoro::fuzz
