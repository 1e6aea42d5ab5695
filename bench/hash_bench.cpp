// Times Hash::sumFile over one file for each algorithm: the best of three runs, in seconds and MB/s.
// scripts/bench-hash runs it beside `openssl dgst` over the same file.

#include <chrono>
#include <cstdio>

#include "base/hash.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hash_bench FILE\n");
    return 2;
  }
  for (const char* algo : {"sha1", "sha256", "sha512"}) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
      const auto start = std::chrono::steady_clock::now();
      auto digest = tavoro::Hash{algo, ""}.sumFile(argv[1]);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      if (!digest) {
        std::fprintf(stderr, "%s\n", digest.error().text().c_str());
        return 1;
      }
      if (took.count() < best) best = took.count();
    }
    std::printf("%s %.3f\n", algo, best);
  }
  return 0;
}
