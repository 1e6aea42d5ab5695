#include "listing.h"

#include "console.h"
#include "launcher.h"
#include "manifest_fetch.h"
#include "textfmt.h"

namespace tavoro {

std::string listingText(const Manifest& m, const std::vector<Target>& targets, const std::vector<std::string>& notes) {
  std::string out = format("마크 %s / Fabric %s 기준\n\n", m.Minecraft, m.Loader.Version);
  out += format("후보 %d개\n", targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Target& t = targets[i];
    out += format("  %d) %s — %s%s\n     %s\n     %s\n", i + 1, t.LauncherName, t.Label,
                  t.Disabled ? " [설치 불가]" : "", t.Note, t.Root);
  }
  if (!notes.empty()) {
    out += format("\n건너뛴 것 %d개\n", notes.size());
    for (const auto& note : notes) out += format("  - %s\n", note);
  }
  return out;
}

Result<void> listTargets(const std::string& manifestURL, logger& lg) {
  auto m = fetchValidManifest(manifestURL, lg.sink());
  if (!m) return m.error();
  const std::vector<Target> targets = DetectAll(m.value());
  writeStdout(listingText(m.value(), targets, detectNotes));
  return {};
}

}  // namespace tavoro
