#include "apply.h"

#include <filesystem>

#include "containment.h"
#include "folders.h"
#include "httpx.h"
#include "optional.h"
#include "paths.h"
#include "strutil.h"
#include "textfmt.h"

namespace tavoro {
namespace {

// What one pass over the file list works with.
struct filePass {
  const std::string& gameDir;
  const std::string& modsDir;  // never empty here
  optionalState& record;
  applyResult& result;
  const LineSink& log;
};

// True when the entry's policy leaves what is on disk alone; its line is logged and counted then. An entry
// without a digest never matches, so "always" downloads it on every run.
bool keptByPolicy(const File& f, const std::string& dest, filePass& pass) {
  auto kept = [&](std::string_view line) {
    pass.log(format(line, f.Path));
    ++pass.result.Skipped;
    return true;
  };
  const std::string policy = f.policy();
  if (policy == "once" || policy == "never") {
    if (exists(dest)) return kept("  건너뜀   %s (이미 있음)");
  } else if (policy == "always") {
    if (exists(dest) && f.hash().matchesFile(dest)) return kept("  최신     %s");
  } else if (policy == "optional") {
    // A version already delivered stays skipped even after the player deleted it.
    const std::string key = f.optionalKey(), name = baseName(dest);
    if (pass.record.isDelivered(key, name)) return kept("  건너뜀   %s (선택 모드 — 이 판은 이미 받음)");
    if (exists(dest) && f.hash().matchesFile(dest)) {
      pass.record.mark(key, name);
      return kept("  최신     %s");
    }
  }
  return false;  // any other policy is downloaded on every run
}

Result<void> applyFile(const File& f, filePass& pass) {
  const auto [dest, root] = fileDest(f, pass.gameDir, pass.modsDir);
  // The root itself counts as outside too: a download to it would put its ".part" file beside the root.
  if (!isInside(root, dest)) return Error(format("허용되지 않은 경로: %s", f.Path));
  if (keptByPolicy(f, dest, pass)) return {};
  const bool existed = exists(dest);
  if (auto got = downloadTo(f.URL, dest, f.hash()); !got) return withContext(f.Path, got.error());
  if (f.policy() == "optional") pass.record.mark(f.optionalKey(), baseName(dest));
  if (!pass.result.Written) pass.result.Written.emplace();
  pass.result.Written->insert(f.Path);
  if (existed) {
    pass.log(format("  갱신     %s", f.Path));
    ++pass.result.Updated;
  } else {
    pass.log(format("  설치     %s", f.Path));
    ++pass.result.Installed;
  }
  return {};
}

// Deletes what the removal list names. Entries containing ".." are passed over without a line, as the manifest
// check does for file paths; any other path that would leave its folder (or is the folder itself) is refused
// with a warning, so an operator sees the entry is wrong.
void removeListed(const std::vector<std::string>& entries, const std::string& gameDir, const std::string& modsDir,
                  applyResult& result, const LineSink& log) {
  for (const auto& rel : entries) {
    if (rel.find("..") != std::string::npos) continue;
    for (const auto& [path, root] : removePaths(rel, gameDir, modsDir)) {
      if (!isInside(root, path)) {
        log(format("  경고     %s 제거하지 않음: 허용되지 않은 경로", rel));
        continue;
      }
      if (!exists(path)) continue;
      std::error_code ec;
      std::filesystem::remove(fsPath(path), ec);  // a file or an empty folder
      if (ec) {
        log(format("  경고     %s 제거 실패: %v", rel, systemErrorText(ec)));
        continue;
      }
      log(format("  제거     %s", path));
      ++result.Disabled;
    }
  }
}

}  // namespace

fileTarget fileDest(const File& f, const std::string& gameDir, const std::string& modsDir) {
  const std::string path = slashedPath(f.Path);
  if (startsWith(path, "mods/")) {
    const std::string mods = modsDir.empty() ? joinPath({gameDir, "mods"}) : modsDir;
    return {joinPath({mods, std::string_view(path).substr(5)}), mods};
  }
  return {joinPath({gameDir, path}), gameDir};
}

std::vector<removalPath> removePaths(const std::string& rel, const std::string& gameDir, const std::string& modsDir) {
  std::vector<removalPath> paths{{joinPath({gameDir, slashedPath(rel)}), gameDir}};
  if (!modsDir.empty()) {
    File entry;
    entry.Path = rel;
    const auto [dest, root] = fileDest(entry, gameDir, modsDir);
    if (mustAbs(dest) != mustAbs(paths[0].path)) paths.push_back({dest, root});
  }
  return paths;
}

applyOutcome ApplyWith(const Manifest& m, const std::string& gameDir, const std::string& modsDir, const SkipMap& skip,
                       const LineSink& log) {
  applyOutcome out;
  optionalState record = loadOptionalState(gameDir, modsDir);  // modsDir as given: empty means the shared record
  const std::string mods = modsDir.empty() ? joinPath({gameDir, "mods"}) : modsDir;
  filePass pass{gameDir, mods, record, out.result, log};
  for (const File& f : m.Files) {
    if (!f.forThisLoader()) continue;
    if (auto reason = skip.find(f.Path); reason != skip.end()) {
      log(format("  건너뜀   %s (%s)", f.Path, reason->second));
      ++out.result.Skipped;
      continue;
    }
    if (auto done = applyFile(f, pass); !done) {
      out.error = done.error();
      return out;
    }
  }
  if (auto saved = record.save(); !saved) log(format("  경고     선택 모드 기록 실패: %v", saved.error()));
  removeListed(m.Remove, gameDir, mods, out.result, log);
  return out;
}

}  // namespace tavoro
