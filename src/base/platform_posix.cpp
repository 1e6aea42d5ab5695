#include "base/platform.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "base/paths.h"

namespace tavoro {

std::vector<std::string> commandLineArgs(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::optional<std::string> getEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string exePath() {
  std::error_code ec;
  const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : pathText(p);
}

std::string tempDir() {
  const auto tmp = getEnv("TMPDIR");
  return tmp && !tmp->empty() ? cleanPath(*tmp) : "/tmp";
}

std::string systemFolder() { return {}; }

}  // namespace tavoro
