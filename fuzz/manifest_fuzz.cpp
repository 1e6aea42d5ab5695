// Feeds arbitrary bytes to the manifest parser. Besides the sanitizers' findings, a manifest that is accepted
// must satisfy what the install engine relies on, and a refused one must say why.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "remote/manifest.h"

using tavoro::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parsed = tavoro::ParseManifest(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed) {
    require(!parsed.error().text().empty());
    return 0;
  }
  const tavoro::Manifest& m = parsed.value();
  require(!m.Minecraft.empty() && !m.Loader.Version.empty() && !m.Name.empty() && !m.ProfileName.empty());
  for (const auto& f : m.Files) {
    require(!f.Path.empty() && !f.URL.empty() && f.Path.find("..") == std::string::npos);
    require(f.hash().empty() == (f.SHA512.empty() && f.SHA256.empty() && f.SHA1.empty()));
    (void)f.policy();
    if (f.Key.empty()) require(f.optionalKey().find_first_of("/\\") == std::string::npos);
    (void)f.forThisLoader();
  }
  for (const auto& d : m.Modrinth) require(!d.Project.empty());
  return 0;
}
