#include "base/temp_file.h"

#include <random>

#include "base/paths.h"
#include "base/platform.h"

namespace tavoro {
namespace {

// Ten digits from a per-thread generator: a clash with another file is rare, and then retried with new ones.
std::string randomDigits() {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  return std::to_string(engine() % 9'000'000'000ULL + 1'000'000'000ULL);
}

}  // namespace

Result<std::string> createTempFile(std::string_view pattern) {
  const std::size_t star = pattern.rfind('*');
  const std::string_view prefix = star == std::string_view::npos ? pattern : pattern.substr(0, star);
  const std::string_view suffix = star == std::string_view::npos ? "" : pattern.substr(star + 1);
  const std::string dir = tempDir();
  std::string error;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = joinPath({dir, std::string(prefix) + randomDigits() + std::string(suffix)});
    switch (createNewFile(path, error)) {
      case CreateStatus::created: return path;
      case CreateStatus::exists: continue;
      case CreateStatus::failed: return Error(error);
    }
  }
  return Error("create " + joinPath({dir, std::string(pattern)}) + ": every name tried exists already");
}

RemoveOnExit::~RemoveOnExit() {
  for (const auto& path : paths) removeQuietly(path);
}

}  // namespace tavoro
