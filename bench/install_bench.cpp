// Times the file step of one install: every file of SRCDIR, served at BASEURL/NAME, downloaded into
// GAMEDIR/mods with its SHA-512 checked, as ApplyWith does it for a player. BASEURL may name several hosts,
// separated by commas: the files, in name order, are split into as many runs, the first run from the first host
// and so on. The manifest's digests are computed before the clock starts. Prints the seconds taken;
// scripts/bench-install compares them with curl and openssl.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "base/paths.h"
#include "install/apply.h"

namespace {

std::vector<std::string> splitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

tavoro::Manifest manifestOf(const std::vector<std::string>& bases, const std::string& srcDir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(tavoro::fsPath(srcDir)))
    if (e.is_regular_file()) names.push_back(tavoro::pathText(e.path().filename()));
  std::sort(names.begin(), names.end());
  tavoro::Manifest m;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const std::string path = tavoro::joinPath({srcDir, name});
    tavoro::File f;
    f.Path = "mods/" + name;
    f.URL = bases[i * bases.size() / names.size()] + "/" + name;
    f.SHA512 = tavoro::Hash{"sha512", ""}.sumFile(path).value();
    f.Size = static_cast<std::int64_t>(std::filesystem::file_size(tavoro::fsPath(path)));
    m.Files.push_back(f);
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: install_bench BASEURL[,BASEURL...] SRCDIR GAMEDIR\n");
    return 2;
  }
  const tavoro::Manifest m = manifestOf(splitAtCommas(argv[1]), argv[2]);
  const auto start = std::chrono::steady_clock::now();
  const auto applied = tavoro::ApplyWith(m, argv[3], "", {}, [](const std::string&) {});
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (applied.error) {
    std::fprintf(stderr, "%s\n", applied.error->text().c_str());
    return 1;
  }
  std::printf("files %zu install %.3f\n", m.Files.size(), took.count());
  return 0;
}
