/*
 * Answers questions about the process and does file operations through POSIX calls and
 * std::filesystem. Paths come in as UTF-8 text, mostly pass through fsPath and return through
 * pathText, while paths.cpp in turn calls absoluteText, fileMode, renameOver and meaningOf from
 * here. Failures are not thrown as file-system exceptions: they come back as an empty string,
 * nullopt or the error code.
 */
#include "base/platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "base/paths.h"

namespace tavoro {

std::vector<std::string> commandLineArgs(int argc, char** argv) {
  // With argc 0 both ends are argv, giving an empty list; a fixed argv + 1 would start past the
  // end.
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

std::string absoluteText(const std::string& path) {
  std::error_code ec;
  // Doesn't need the path to exist and resolves no links; mustAbs does the cleaning.
  const auto abs = std::filesystem::absolute(fsPath(path), ec);
  return ec ? std::string() : pathText(abs);
}

std::optional<std::vector<std::string>> folderNames(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(fsPath(dir), ec), end;
  for (; !ec && it != end; it.increment(ec)) names.push_back(pathText(it->path().filename()));
  // A failed increment also ends the loop, so ec must be tested afterwards; a partial list is
  // dropped.
  if (ec) return std::nullopt;
  return names;
}

std::optional<std::filesystem::perms> fileMode(const std::string& path) {
  std::error_code ec;
  const auto st = std::filesystem::status(fsPath(path), ec);
  if (ec || !std::filesystem::exists(st)) return std::nullopt;
  return st.permissions();
}

std::error_code setFileMode(const std::string& path, std::filesystem::perms mode) {
  std::error_code ec;
  std::filesystem::permissions(fsPath(path), mode, ec);
  return ec;
}

std::error_code renameOver(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::rename(fsPath(from), fsPath(to), ec);
  return ec;
}

std::error_code probeNewFile(const std::string& path) {
  // O_EXCL makes the call fail when anything has the name, even a dangling link, so the unlink
  // below removes only the file created here.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return std::error_code(errno, std::generic_category());
  ::close(fd);
  ::unlink(path.c_str());
  return {};
}

fileErrorMeaning meaningOf(const std::error_code& ec) {
  fileErrorMeaning m;
  m.held = ec == std::errc::text_file_busy || ec == std::errc::device_or_resource_busy;
  m.denied = ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
             ec == std::errc::read_only_file_system;
  m.full = ec == std::errc::no_space_on_device;
  return m;
}

}  // namespace tavoro
