#include "base/temp_names.h"

#include <filesystem>
#include <random>

#include "base/paths.h"
#include "base/platform.h"
#include "base/strutil.h"

namespace tavoro {
namespace {

constexpr std::string_view kTagPrefix = "tavoro-";
constexpr std::size_t kTagDigits = 12;

std::string newRunTag() {
  std::random_device seed;  // the system's random source: two runs started together still differ
  const std::uint64_t bits = (std::uint64_t{seed()} << 32) ^ seed();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string tag(kTagPrefix);
  for (std::size_t i = 0; i < kTagDigits; ++i) tag += kHex[(bits >> (4 * i)) & 0xF];
  return tag;
}

bool isLowerHex(std::string_view s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool dropSuffix(std::string_view& s, std::string_view suffix) {
  if (!endsWith(s, suffix)) return false;
  s.remove_suffix(suffix.size());
  return true;
}

}  // namespace

const std::string& runTag() {
  static const std::string tag = newRunTag();
  return tag;
}

std::string runTempPath(std::string_view dest, std::string_view suffix) {
  return std::string(dest) + "." + runTag() + std::string(suffix);
}

namespace {

// NAME when `rest` is NAME.tavoro-<12 hex> with NAME not empty.
std::optional<std::string_view> untagged(std::string_view rest) {
  const std::size_t tagLength = 1 + kTagPrefix.size() + kTagDigits;  // ".tavoro-" and the digits
  if (rest.size() <= tagLength) return std::nullopt;
  const std::string_view tag = rest.substr(rest.size() - tagLength);
  if (tag[0] != '.' || tag.substr(1, kTagPrefix.size()) != kTagPrefix || !isLowerHex(tag.substr(1 + kTagPrefix.size())))
    return std::nullopt;
  return rest.substr(0, rest.size() - tagLength);
}

}  // namespace

bool isRunTempName(std::string_view fileName) {
  std::string_view rest = fileName;
  if (!dropSuffix(rest, ".part") && !dropSuffix(rest, ".tmp")) return false;
  return untagged(rest).has_value();
}

std::optional<std::string> otherRunsSetAside(std::string_view fileName) {
  std::string_view rest = fileName;
  if (!dropSuffix(rest, ".old") || rest.find(runTag()) != std::string_view::npos) return std::nullopt;
  const auto name = untagged(rest);
  if (!name) return std::nullopt;
  return std::string(*name);
}

std::vector<std::string> removeLeftoverTemps(const std::string& dir, std::string_view ofName) {
  std::vector<std::string> removed;
  for (const std::string& name : folderNames(dir).value_or(std::vector<std::string>{})) {
    if (!isRunTempName(name) || name.find(runTag()) != std::string::npos) continue;
    if (!ofName.empty() && !startsWith(name, std::string(ofName) + "." + std::string(kTagPrefix))) continue;
    // A folder of that name is not ours to empty; a link is removed itself, never what it points to.
    const std::string path = joinPath({dir, name});
    std::error_code typeError;
    if (std::filesystem::symlink_status(fsPath(path), typeError).type() == std::filesystem::file_type::directory)
      continue;
    std::error_code removeError;
    if (std::filesystem::remove(fsPath(path), removeError)) removed.push_back(path);
  }
  return removed;
}

}  // namespace tavoro
