// Helper of the NBT cross-check: runs our codec on files so an independent implementation can check the result.
//   nbt_roundtrip IN OUT                       reads IN and writes the tree back to OUT
//   nbt_roundtrip --server GAMEDIR NAME ADDR   adds the server to GAMEDIR's server list, printing the log lines
//                                              and then "added" or "not added"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "base/paths.h"
#include "install/nbt.h"
#include "install/servers.h"

namespace {

int fail(const std::string& text) {
  std::fprintf(stderr, "nbt_roundtrip: %s\n", text.c_str());
  return 1;
}

int roundTrip(const std::string& in, const std::string& out) {
  std::ifstream f(tavoro::fsPath(in), std::ios::binary);
  if (!f) return fail("can't open " + in);
  const std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto tree = tavoro::nbtParse(data);
  if (!tree) return fail("read: " + tree.error().text());
  auto bytes = tavoro::nbtSerialize(tree.value());
  if (!bytes) return fail("write: " + bytes.error().text());
  if (auto w = tavoro::writeFile(out, bytes.value()); !w) return fail(w.error().text());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) return roundTrip(argv[1], argv[2]);
  if (argc == 5 && std::string(argv[1]) == "--server") {
    const bool added =
        tavoro::EnsureServerEntry(argv[2], argv[3], argv[4], [](const std::string& line) { std::puts(line.c_str()); })
            .written;
    std::puts(added ? "added" : "not added");
    return 0;
  }
  return fail("usage: nbt_roundtrip IN OUT | nbt_roundtrip --server GAMEDIR NAME ADDRESS");
}
