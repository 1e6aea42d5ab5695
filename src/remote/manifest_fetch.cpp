#include "remote/manifest_fetch.h"

#include <optional>

#include "remote/httpx.h"

namespace tavoro {

Result<Manifest> fetchValidManifest(const std::string& manifestURL, const LineSink& lg, std::string* lastError) {
  std::optional<Manifest> parsed;
  auto bytes = fetchManifest(manifestURL, lg, [&parsed](const std::string& body) -> Result<void> {
    auto m = ParseManifest(body);
    if (!m) return m.error();
    parsed = std::move(m.value());
    return {};
  }, lastError);
  if (!bytes) return bytes.error();
  return std::move(*parsed);
}

}  // namespace tavoro
