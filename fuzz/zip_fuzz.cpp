// Feeds arbitrary bytes, as a file, to the ZIP reader and to jarModID. Besides the sanitizers' findings, every
// read must keep to its limit and agree with the directory, a prefix must be the start of the whole content, and
// an id is always lower case. The same bytes check the hand-written NeoForge matcher against the expression it
// stands for.

#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>
#include <string_view>

#include "base/paths.h"
#include "fuzz_support.h"
#include "install/cleanup.h"
#include "launchers/zip.h"

namespace {

using tavoro::fuzz::require;

constexpr std::size_t kReadLimit = 64 * 1024, kPrefix = 4096, kMaxEntries = 64;

void checkArchive(const std::string& path) {
  auto archive = tavoro::zip::Archive::open(path);
  if (!archive) {
    require(!archive.error().text().empty());
    return;
  }
  std::size_t n = 0;
  for (const auto& e : archive.value().entries()) {
    if (n++ == kMaxEntries) break;
    auto whole = archive.value().read(e, kReadLimit);
    auto prefix = archive.value().readPrefix(e, kPrefix);
    if (whole) {
      require(whole.value().size() == e.size && e.size <= kReadLimit);
      require(prefix && whole.value().compare(0, kPrefix, prefix.value()) == 0);
    }
    if (prefix) require(prefix.value().size() <= kPrefix);
  }
}

void checkNeoMatcher(std::string_view text) {
  static const std::regex re("modId[ \\t\\n\\r\\f]*=[ \\t\\n\\r\\f]*\"([^\"]+)\"");
  // The standard library's matcher recurses per character: keep the text short enough for its stack.
  const std::string s(text.substr(0, 256));
  std::smatch m;
  const std::string want = std::regex_search(s, m, re) ? m[1].str() : "";
  require(tavoro::neoModID(s) == want);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A file of this process's own: parallel runs never write over each other's input.
  static const std::string path = tavoro::joinPath({tavoro::fuzz::scratchDir(), "archive.jar"});
  const std::string_view bytes = tavoro::fuzz::textOf(data, size);
  require(static_cast<bool>(tavoro::writeFile(path, bytes)));
  checkArchive(path);
  const std::string id = tavoro::jarModID(path);
  for (char c : id) require(c < 'A' || c > 'Z');
  checkNeoMatcher(bytes);
  return 0;
}
