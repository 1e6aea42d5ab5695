#include "launchers/db_copy.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#include <utility>

#include "base/paths.h"
#include "base/platform.h"

namespace tavoro {
namespace {

std::string errnoText() { return systemErrorText(std::error_code(errno, std::generic_category())); }

}  // namespace

Result<void> copyPlainFile(const std::string& source, const std::string& destination) {
  std::ifstream in(fsPath(source), std::ios::binary);
  if (!in) return Error("open " + source + ": " + errnoText());
  std::ofstream out(fsPath(destination), std::ios::binary | std::ios::trunc);
  if (!out) return Error("open " + destination + ": " + errnoText());
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    if (in.gcount() > 0) out.write(buffer, in.gcount());
    if (!out) return Error("write " + destination + ": " + errnoText());
  }
  if (in.bad()) return Error("read " + source + ": " + errnoText());
  // Buffered bytes reach the file on close, so a full disk shows up only here.
  out.close();
  if (!out) return Error("write " + destination + ": " + errnoText());
  return {};
}

Result<TempFolder> TempFolder::create(std::string_view prefix) {
  std::random_device seed;
  std::mt19937_64 random(seed() ^ static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::error_code ec;
  // create_directory reports an existing folder as "not created" rather than an error: try another name then.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string dir = joinPath({tempDir(), std::string(prefix) + std::to_string(random() % 1000000000000u)});
    if (std::filesystem::create_directory(fsPath(dir), ec)) {
      // The copies may hold the player's account data: only the user may look inside.
      std::filesystem::permissions(fsPath(dir), std::filesystem::perms::owner_all, ec);
      return TempFolder(dir);
    }
    if (ec) return Error("mkdir " + dir + ": " + systemErrorText(ec));
  }
  return Error("mkdir " + joinPath({tempDir(), std::string(prefix) + "*"}) + ": " +
               systemErrorText(std::make_error_code(std::errc::file_exists)));
}

TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::exchange(other.path_, std::string())) {}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(fsPath(path_), ignored);
}

Result<std::string> copyDatabase(const std::string& dir, const std::string& name, const std::string& into) {
  const std::string copy = joinPath({into, name});
  if (auto copied = copyPlainFile(joinPath({dir, name}), copy); !copied) return copied.error();
  // Rows the launcher wrote since its last checkpoint live only in the write-ahead log; without it the copy
  // would be older than what the launcher shows.
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string side = joinPath({dir, name + suffix});
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fsPath(side), ec)) continue;
    const std::string sideCopy = joinPath({into, name + suffix});
    if (!copyPlainFile(side, sideCopy)) removeQuietly(sideCopy);
  }
  return copy;
}

}  // namespace tavoro
