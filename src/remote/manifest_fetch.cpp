#include "remote/manifest_fetch.h"

#include <optional>

#include "base/build_settings.h"
#include "remote/httpx.h"
#include "remote/signature.h"

namespace tavoro {

const Result<std::vector<std::string>>& buildTrustedKeys() {
  static const Result<std::vector<std::string>> keys = parseTrustedKeys(manifestKeys);
  return keys;
}

bool buildTakesSignedManifests() {
  const auto& keys = buildTrustedKeys();
  return !keys || !keys.value().empty();  // a build whose keys are broken trusts nothing unsigned either
}

Result<Manifest> fetchValidManifestFrom(const std::vector<std::string>& urls, const std::vector<std::string>& keys,
                                        const LineSink& lg, std::string* lastError) {
  const bool signedOnly = !keys.empty();
  std::optional<Manifest> parsed;
  const auto check = [&parsed, signedOnly](const std::string& body) -> Result<void> {
    auto m = ParseManifest(body);
    if (!m) return m.error();
    if (signedOnly)
      if (auto kept = checkSignedRules(m.value()); !kept) return kept.error();
    parsed = std::move(m.value());
    return {};
  };
  SignatureCheck signature;
  if (signedOnly)
    signature = [&keys](const std::string& body, const std::string& sig) { return signedByAny(keys, body, sig); };
  auto bytes = fetchManifestFrom(urls, lg, check, lastError, signature);
  if (!bytes) return bytes.error();
  return std::move(*parsed);
}

Result<Manifest> fetchValidManifest(const std::string& manifestURL, const LineSink& lg, std::string* lastError) {
  const auto& keys = buildTrustedKeys();
  if (!keys) return keys.error();
  return fetchValidManifestFrom(manifestURLs(manifestURL, fallbackManifestURLs), keys.value(), lg, lastError);
}

}  // namespace tavoro
