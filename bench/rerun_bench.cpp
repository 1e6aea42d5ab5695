// Times one no-op rerun of an install that is already up to date: ApplyWith finds every file current and
// verifyInstall checks them again, so each file is read twice. The best of three runs, in seconds.
// scripts/bench-rerun runs it beside `openssl dgst -sha512` over the same files.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "base/paths.h"
#include "install/apply.h"
#include "install/repair.h"

namespace {

// A manifest of every file in the game folder's mods folder, with its SHA-512, as the server would publish it.
tavoro::Manifest manifestOf(const std::string& gameDir) {
  tavoro::Manifest m;
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(tavoro::fsPath(tavoro::joinPath({gameDir, "mods"}))))
    if (e.is_regular_file()) names.push_back(tavoro::pathText(e.path().filename()));
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    tavoro::File f;
    f.Path = "mods/" + name;
    f.URL = "http://127.0.0.1:9/" + name;  // never fetched: every file is current
    f.SHA512 = tavoro::Hash{"sha512", ""}.sumFile(tavoro::joinPath({gameDir, "mods", name})).value();
    m.Files.push_back(f);
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rerun_bench GAMEDIR   (the files to check are in GAMEDIR/mods)\n");
    return 2;
  }
  const std::string game = argv[1];
  const tavoro::Manifest m = manifestOf(game);
  tavoro::logger lg = tavoro::logger::open({});
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const auto applied = tavoro::ApplyWith(m, game, "", {}, [](const std::string&) {});
    auto verified = tavoro::verifyInstall(m, game, "", {}, {}, lg);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (applied.error || applied.result.Skipped != static_cast<int>(m.Files.size())) {
      std::fprintf(stderr, "the install was not up to date: %d of %zu current\n", applied.result.Skipped,
                   m.Files.size());
      return 1;
    }
    if (!verified) {
      std::fprintf(stderr, "%s\n", verified.error().text().c_str());
      return 1;
    }
    best = std::min(best, took.count());
  }
  std::printf("files %zu rerun %.3f\n", m.Files.size(), best);
  return 0;
}
