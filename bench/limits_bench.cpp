// Times what the manifest limits let through at most: a manifest of kMaxManifestFiles entries parsed and checked
// (one destination each), and a skip map holding every one of them looked up once per entry, as the mirror
// folder's pass does. The best of three runs, in seconds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "install/apply.h"
#include "remote/manifest.h"

namespace {

std::string manifestText(std::size_t files) {
  std::string text = R"({"minecraft": "1.21.1", "loader": {"type": "fabric", "version": "0.16.10"}, "files": [)";
  for (std::size_t i = 0; i < files; ++i) {
    if (i) text += ',';
    text += R"({"path": "config/tavoro/file-)" + std::to_string(i) + R"(.json", "url": "http://127.0.0.1:9/f", )";
    text += R"("sha512": ")" + std::string(128, 'a') + R"("})";
  }
  return text + "]}";
}

template <class F>
double best(F work) {
  double fastest = 1e9;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    fastest = std::min(fastest, took.count());
  }
  return fastest;
}

}  // namespace

int main() {
  const std::string text = manifestText(tavoro::kMaxManifestFiles);
  tavoro::Manifest m;
  const double parse = best([&] { m = tavoro::ParseManifest(text).value(); });
  // The skip map filled with every path, then each looked up as written and in another spelling.
  std::size_t found = 0;
  auto skipMap = [&](const char* prefix) {
    return best([&] {
      tavoro::SkipMap map;
      for (const auto& f : m.Files) map.try_emplace(f.Path, "x");
      found = 0;
      for (const auto& f : m.Files) found += map.count(prefix + f.Path);
    });
  };
  const double plain = skipMap("");
  const double respelled = skipMap("./");
  if (found != m.Files.size()) {
    std::fprintf(stderr, "the skip map found %zu of %zu entries\n", found, m.Files.size());
    return 1;
  }
  std::printf("manifest %.1f MB files %zu parse %.3f skipmap %.3f respelled %.3f\n", text.size() / 1e6,
              m.Files.size(), parse, plain, respelled);
  return 0;
}
