#include "launchers/folders.h"

#include <algorithm>
#include <filesystem>

#include "base/paths.h"
#include "base/platform.h"
#include "base/strutil.h"

namespace tavoro {

std::string homeDir() {
#ifdef _WIN32
  return getEnv("USERPROFILE").value_or("");
#else
  return getEnv("HOME").value_or("");
#endif
}

std::string appDataRoaming() {
  if (auto appData = getEnv("APPDATA"); appData && !appData->empty()) return *appData;
  const std::string home = homeDir();
  return home.empty() ? std::string() : joinPath({home, "AppData", "Roaming"});
}

std::string defaultMinecraftDir() {
  const std::string roaming = appDataRoaming();
  return roaming.empty() ? std::string() : joinPath({roaming, ".minecraft"});
}

std::vector<std::string> candidateDirs(const std::vector<std::string>& dirs) {
  std::vector<std::string> out;
  for (const auto& d : dirs)
    if (!d.empty() && isDir(d) && std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
  return out;
}

bool isDir(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(fsPath(path), ec);
}

bool exists(const std::string& path) {
  std::error_code ec;
  const auto st = std::filesystem::status(fsPath(path), ec);
  return !ec && std::filesystem::exists(st);
}

std::string safeName(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (const std::size_t control = controlCharAt(text, i); control > 0) {
      out += '_';
      i += control - 1;
    } else {
      out += std::string_view("/\\:*?\"<>|").find(text[i]) != std::string_view::npos ? '_' : text[i];
    }
  }
  out = trim(out);
  // A name of dots alone ("." or "..") would name the parent folder, not one of its own.
  const bool onlyDots = out.find_first_not_of('.') == std::string::npos;
  return onlyDots ? "tavoro" : out;
}

bool isOneFolderName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         !hasControlChar(name);
}

std::string mustAbs(const std::string& path) {
  std::error_code ec;
  const auto abs = std::filesystem::absolute(fsPath(path), ec);
  return ec ? path : cleanPath(pathText(abs));
}

bool equalsIgnoreCaseSimple(const std::string& a, const std::string& b) {
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return fold(x) == fold(y);
         });
}

}  // namespace tavoro
