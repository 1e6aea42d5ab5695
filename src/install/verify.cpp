#include "install/verify.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>

#include "base/paths.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "install/cleanup.h"
#include "install/containment.h"
#include "install/mods_folder.h"
#include "remote/work_pool.h"

namespace tavoro {
namespace {

// What one check collects besides the report: the lower-case names of the managed jars.
struct checkState {
  verifyReport report;
  std::set<std::string> expected;
};

void addProblem(checkState& s, problemKind kind, const std::string& path, std::string detail, const File* f,
                const std::string& dest, std::string line) {
  s.report.Problems.push_back({kind, path, std::move(detail), f, dest});
  s.report.Lines.push_back(std::move(line));
}

// Size and contents of a file that exists and must match the manifest. A wrong size is reported without
// reading the file; otherwise the file is read once, streamed, for its digest.
void checkContents(const File& f, const std::string& dest, checkState& s) {
  if (f.Size > 0) {
    std::error_code ec;  // no size to read (a folder): the digest step decides
    const auto actual = static_cast<std::int64_t>(std::filesystem::file_size(fsPath(dest), ec));
    if (!ec && actual != f.Size) {
      addProblem(s, problemKind::size, f.Path, format("크기가 다릅니다 (%d / 기대 %d)", actual, f.Size), &f, dest,
                 format("  ✗ %s — 크기 %d (기대 %d)", f.Path, actual, f.Size));
      return;
    }
  }
  const Hash h = f.hash();
  if (!h.empty()) {
    std::string got;  // stays empty when the file can't be read (a folder, no permission)
    if (auto sum = h.sumFile(dest)) got = std::move(sum.value());
    if (got.empty() || !sameDigest(got, h.Want)) {
      addProblem(s, problemKind::hash, f.Path, "내용이 다릅니다", &f, dest,
                 format("  ✗ %s — %s 다름 (%s / 기대 %s)", f.Path, h.Algo, got, h.Want));
      return;
    }
  }
  s.report.Lines.push_back(format("  ✓ %s", f.Path));
}

void checkFile(const File& f, const std::string& gameDir, const std::string& modsDir,
               const std::set<std::string>& written, const SkipMap& skip, const std::set<std::string>& ours,
               checkState& s) {
  const auto [dest, root] = fileDest(f, gameDir, modsDir);
  const bool isMod = f.isMod();
  if (!f.forThisLoader()) {
    // Only a path inside its folder, and not one an entry of this install has just filled: the repair deletes
    // what this reports.
    if (isMod && !ours.count(destKey(f.Path)) && staysInside(root, dest) && exists(dest))
      addProblem(s, problemKind::loader, f.Path, "다른 로더(" + f.Loader + ")용 파일이 들어 있습니다", nullptr, dest,
                 format("  ✗ %s — 다른 로더용 파일", f.Path));
    return;
  }
  if (auto reason = skip.find(f.Path); reason != skip.end()) {
    ++s.report.Skipped;
    s.report.Lines.push_back(format("  - %s — 대상 아님 (%s)", f.Path, reason->second));
    return;
  }
  const updatePolicy policy = f.policy();
  if (policy == updatePolicy::optional && !written.count(f.Path) && !exists(dest)) {
    ++s.report.Skipped;
    s.report.Lines.push_back(format("  - %s — 대상 아님 (선택 모드, 이번에 내려받지 않음)", f.Path));
    return;
  }
  if (isMod) s.expected.insert(asciiLower(baseName(dest)));
  ++s.report.Checked;
  if (!exists(dest)) {
    addProblem(s, problemKind::missing, f.Path, "파일이 없습니다", &f, dest,
               format("  ✗ %s — 없음 (%s)", f.Path, dest));
    return;
  }
  if (policy == updatePolicy::once) {
    s.report.Lines.push_back(format("  ✓ %s — 있음", f.Path));
    return;
  }
  checkContents(f, dest, s);
}

// The jar names of the mods folder by declared mod id, in ascending name order; an unreadable folder gives none.
// Only what the game loads counts: a copy a launcher switched off is no second version in the game, and one the
// cleanup could not delete must not fail the install.
std::map<std::string, std::vector<std::string>> jarsByModID(const std::string& modsDir) {
  std::map<std::string, std::vector<std::string>> byID;
  for (auto& jar : modJarsIn(modsDir, disabledJars::skipped)) byID[jar.id].push_back(std::move(jar.name));
  return byID;
}

// A second version of a managed mod: any jar with the same id that the manifest does not name. Mods the manifest
// does not manage are the player's business, whatever versions lie beside each other.
void checkDuplicates(const std::string& modsDir, checkState& s) {
  for (const auto& [id, names] : jarsByModID(modsDir)) {
    if (names.size() < 2) continue;
    const bool managed = std::any_of(names.begin(), names.end(),
                                     [&](const std::string& n) { return s.expected.count(asciiLower(n)) > 0; });
    if (!managed) continue;
    for (const auto& name : names) {
      if (s.expected.count(asciiLower(name))) continue;
      addProblem(s, problemKind::duplicate, "mods/" + name, "같은 모드(" + id + ")의 다른 판이 같이 있습니다", nullptr,
                 joinPath({modsDir, name}), format("  ✗ mods/%s — 같은 모드 %s 의 다른 판", name, id));
    }
  }
}

void checkServer(const Manifest& m, const std::string& gameDir, checkState& s) {
  if (!m.Server || trim(m.Server->Address).empty()) return;
  const std::string& address = m.Server->Address;
  if (const serverListing found = serverListed(gameDir, address); found.listed) {
    s.report.Lines.push_back(format("  ✓ servers.dat — %s 있음 (리소스팩 %s)", address, found.status));
    return;
  }
  addProblem(s, problemKind::server, "servers.dat", "서버 목록에 " + m.Server->Name + " 항목이 없습니다", nullptr,
             joinPath({gameDir, "servers.dat"}), format("  ✗ servers.dat — %s 없음", address));
}

}  // namespace

verifyReport Verify(const Manifest& m, const std::string& gameDir, const std::string& modsDir,
                    const std::set<std::string>& written, const SkipMap& skip) {
  const std::string mods = modsFolder(gameDir, modsDir);
  // Each file is checked on the pool into a state of its own; merged in manifest order, they read as one check
  // made file after file.
  // The destinations of this loader's entries: another loader's entry there names a file this install filled.
  std::set<std::string> ours;
  for (const File& f : m.Files)
    if (f.forThisLoader()) ours.insert(destKey(f.Path));
  std::vector<checkState> perFile(m.Files.size());
  forEachParallel(m.Files.size(),
                  [&](std::size_t i) { checkFile(m.Files[i], gameDir, mods, written, skip, ours, perFile[i]); });
  checkState s;
  for (auto& one : perFile) {
    s.report.Checked += one.report.Checked;
    s.report.Skipped += one.report.Skipped;
    std::move(one.report.Problems.begin(), one.report.Problems.end(), std::back_inserter(s.report.Problems));
    std::move(one.report.Lines.begin(), one.report.Lines.end(), std::back_inserter(s.report.Lines));
    s.expected.merge(one.expected);
  }
  checkDuplicates(mods, s);
  checkServer(m, gameDir, s);
  return std::move(s.report);
}

}  // namespace tavoro
