#include "temp_dir.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/paths.h"
#include "base/platform.h"

namespace tavoro::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ = joinPath({tempDir(), "tavoro-test-" + std::to_string(stamp) + "-" + std::to_string(counter++)});
  std::filesystem::create_directories(fsPath(path_));
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(fsPath(path_), ec);
}

std::string TempDir::at(std::string_view rel) const { return joinPath({path_, rel}); }

std::string TempDir::write(std::string_view rel, std::string_view content) const {
  const std::string file = at(rel);
  std::filesystem::create_directories(fsPath(parentDir(file)));
  std::ofstream(fsPath(file), std::ios::binary) << content;
  return file;
}

std::string readFile(const std::string& path) {
  std::ifstream in(fsPath(path), std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool pathExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(fsPath(path), ec);
}

bool makeSymlink(const std::string& target, const std::string& link) {
  std::error_code ec;
  if (std::filesystem::is_directory(fsPath(target), ec))
    std::filesystem::create_directory_symlink(fsPath(target), fsPath(link), ec);
  else
    std::filesystem::create_symlink(fsPath(target), fsPath(link), ec);
  return !ec;
}

}  // namespace tavoro::test
