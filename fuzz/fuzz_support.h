#pragma once
// What the fuzz targets share: the check that ends the run (libFuzzer then keeps the input that broke it), the
// input as text and as pieces, and one scratch folder per process for targets that need real files.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace tavoro::fuzz {

/// Aborts when a property does not hold.
inline void require(bool condition) {
  if (!condition) std::abort();
}

/// The input bytes as text.
inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// The input cut at its first `pieces` - 1 NUL bytes; missing pieces are empty, the last one keeps any later NUL.
std::vector<std::string> splitAtNul(std::string_view input, std::size_t pieces);

/// A folder of this process's own in the temporary folder, made on first use and removed when the process ends
/// normally. Parallel runs never share it.
const std::string& scratchDir();

/// A fresh, empty folder `name` inside scratchDir().
std::string freshDir(const std::string& name);

/// The path as the system sees it: C strings end at the first NUL.
std::string systemView(const std::string& path);

}  // namespace tavoro::fuzz
