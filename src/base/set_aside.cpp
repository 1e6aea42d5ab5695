#include "base/set_aside.h"

#include <ctime>
#include <filesystem>

#include "base/paths.h"

namespace tavoro {

std::string localSeconds(std::chrono::system_clock::time_point t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &secs);
#else
  localtime_r(&secs, &local);
#endif
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

Result<std::string> setAsideBroken(const std::string& path, std::chrono::system_clock::time_point now) {
  const std::string aside = path + ".broken." + localSeconds(now);
  // An earlier copy under that name is the player's too: it is never replaced.
  if (exists(aside)) return Error(aside + ": " + systemErrorText(std::make_error_code(std::errc::file_exists)));
  if (replaceFile(path, aside)) return aside;
  // A rename can fail where a copy works (the file held open by a program that allows reading).
  std::error_code ec;
  std::filesystem::copy_file(fsPath(path), fsPath(aside), std::filesystem::copy_options::none, ec);
  if (!ec) return aside;
  if (ec != std::errc::file_exists) removeQuietly(aside);  // no half copy left
  return Error("copy " + path + " " + aside + ": " + systemErrorText(ec));
}

}  // namespace tavoro
