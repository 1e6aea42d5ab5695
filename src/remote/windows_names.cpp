#include "remote/windows_names.h"

#include <algorithm>

#include "base/paths.h"

namespace tavoro {

// A trailing dot or blank is dropped by the system ("options.txt." is options.txt); ":" names a stream or a
// drive, and the other characters are wildcards or redirections the file functions refuse.
bool isWindowsSafeElement(std::string_view element) {
  if (element.empty() || element == "." || element == "..") return true;
  if (element.back() == '.' || element.back() == ' ') return false;
  if (element.find_first_of("<>:\"|?*") != std::string_view::npos) return false;
  return deviceNameStem(element) == 0;
}

std::optional<std::string> windowsUnsafeElement(std::string_view path) {
  for (std::size_t begin = 0; begin <= path.size();) {
    const std::size_t end = std::min(path.find_first_of("/\\", begin), path.size());
    const std::string_view element = path.substr(begin, end - begin);
    if (!isWindowsSafeElement(element)) return std::string(element);
    begin = end + 1;
  }
  return std::nullopt;
}

}  // namespace tavoro
