#pragma once
// A fresh temporary folder per test, removed again even when an assertion fails.

#include <string>
#include <string_view>

namespace tavoro::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  /// The folder's UTF-8 path.
  const std::string& path() const { return path_; }
  /// path() joined with a relative name written with "/".
  std::string at(std::string_view rel) const;
  /// Writes a file (creating its folders) and returns its path.
  std::string write(std::string_view rel, std::string_view content) const;

 private:
  std::string path_;
};

/// The whole content of a file, or "<missing>" when it can't be read.
std::string readFile(const std::string& path);
/// True when something exists at the path.
bool pathExists(const std::string& path);
/// Makes `link` a symbolic link to `target` (a file or a folder); false where the system can't make one, so the
/// caller skips its test.
bool makeSymlink(const std::string& target, const std::string& link);

}  // namespace tavoro::test
