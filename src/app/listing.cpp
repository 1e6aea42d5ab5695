#include "app/listing.h"

#include "base/textfmt.h"
#include "launchers/launcher.h"
#include "remote/manifest_fetch.h"
#include "ui/console.h"

namespace tavoro {
namespace {

// Each line without the blanks at its end: an empty note or folder leaves an empty line, not five blanks.
std::string withoutTrailingBlanks(std::string_view text) {
  std::string out;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    out += line;
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string listingText(const Manifest& m, const std::vector<Target>& targets, const std::vector<std::string>& notes) {
  std::string out = format("마크 %s / Fabric %s 기준\n\n", m.Minecraft, m.Loader.Version);
  out += format("후보 %d개\n", targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Target& t = targets[i];
    out += format("  %d) %s — %s%s\n     %s\n     %s\n", i + 1, t.LauncherName, t.Label,
                  t.disabled() ? " [설치 불가]" : "", t.Note, t.Root);
  }
  if (!notes.empty()) {
    out += format("\n건너뛴 것 %d개\n", notes.size());
    for (const auto& note : notes) out += format("  - %s\n", note);
  }
  return withoutTrailingBlanks(out);
}

Result<void> listTargets(const std::string& manifestURL, logger& lg) {
  std::string lastError;
  auto m = fetchValidManifest(manifestURL, lg.sink(), &lastError);
  // A manifest that does not validate speaks for itself; any other failure is shown with the fetch error as the
  // log has it, since this mode is for diagnosing.
  if (!m && !lastError.empty()) return Error(format("서버에 연결하지 못했습니다: %v", lastError));
  if (!m) return m.error();
  const std::vector<Target> targets = DetectAll(m.value());
  writeStdout(listingText(m.value(), targets, detectNotes));
  return {};
}

}  // namespace tavoro
