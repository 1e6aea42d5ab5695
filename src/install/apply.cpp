#include "install/apply.h"

#include <filesystem>

#include "base/paths.h"
#include "base/platform.h"
#include "base/strutil.h"
#include "base/temp_names.h"
#include "base/textfmt.h"
#include "install/containment.h"
#include "install/mods_folder.h"
#include "install/optional.h"
#include "install/placement.h"
#include "remote/download.h"
#include "remote/work_pool.h"

namespace tavoro {
namespace {

// One Fabric entry on its way through the file step: decided at once, decided by a digest of the file in place,
// or fetched.
struct entryWork {
  const File* f = nullptr;
  std::string dest;
  std::string line;          // the line of an entry left alone; empty while undecided or fetched
  bool skipMapped = false;   // left alone by the skip map: another step handles it, so no count includes it
  bool hashInPlace = false;  // its digest on disk decides between "up to date" and a download
  bool matched = false;      // the outcome of that digest
  bool fetch = false;
  bool existed = false;  // something was at dest before the download
  std::string part;
};

// What the plan of one file step works with.
struct filePlan {
  optionalState& record;
  applyResult& result;
  std::vector<entryWork> entries;
  std::vector<std::string> madeDirs;  // folders created for the downloads, removed again when they fail
};

// Decides what can be decided without reading files: the line of an entry its policy keeps, or whether its
// digest on disk decides. An entry without a digest never matches, so "always" downloads it on every run.
void decideByPolicy(entryWork& e, filePlan& plan) {
  const File& f = *e.f;
  const bool present = exists(e.dest);
  switch (f.policy()) {
    case updatePolicy::once:
      if (present) e.line = format("  건너뜀   %s (이미 있음)", f.Path);
      break;
    case updatePolicy::always:
      e.hashInPlace = present && !f.hash().empty();
      break;
    case updatePolicy::optional:
      // A version already delivered stays skipped even after the player deleted it.
      if (plan.record.isDelivered(f.optionalKey(), baseName(e.dest)))
        e.line = format("  건너뜀   %s (선택 모드 — 이 판은 이미 받음)", f.Path);
      else e.hashInPlace = present && !f.hash().empty();
      break;
    case updatePolicy::unknown:
      break;  // downloaded on every run
  }
}

// The digests of files in place, on the pool; then each entry is up to date or fetched.
void decideByDigest(filePlan& plan) {
  std::vector<entryWork*> toHash;
  for (auto& e : plan.entries)
    if (e.hashInPlace) toHash.push_back(&e);
  forEachParallel(toHash.size(),
                  [&](std::size_t i) { toHash[i]->matched = toHash[i]->f->hash().matchesFile(toHash[i]->dest); });
  for (auto& e : plan.entries) {
    if (e.hashInPlace && e.matched) {
      if (e.f->policy() == updatePolicy::optional) plan.record.mark(e.f->optionalKey(), baseName(e.dest));
      e.line = format("  최신     %s", e.f->Path);
    }
    e.fetch = e.line.empty();
    if (e.fetch) e.existed = exists(e.dest);
  }
}

// Creates the folder of `dest` and its missing parents, noting each one made, and makes sure a file can be
// written there: a folder the player can't write fails before anything is downloaded for it.
Result<void> prepareFolderFor(const entryWork& e, filePlan& plan, const LineSink& log) {
  std::vector<std::string> missing;
  for (std::string dir = parentDir(e.dest); !exists(dir) && parentDir(dir) != dir; dir = parentDir(dir))
    missing.push_back(dir);
  if (const std::error_code ec = makeDirs(parentDir(e.dest))) {
    log(format("  오류     mkdir %s: %v", parentDir(e.dest), systemErrorText(ec)));
    return refusalError(e.f->Path, ec, e.dest);
  }
  plan.madeDirs.insert(plan.madeDirs.end(), missing.begin(), missing.end());  // innermost first
  if (const std::error_code ec = probeNewFile(e.part)) {
    log(format("  오류     create %s: %v", e.part, systemErrorText(ec)));
    return refusalError(e.f->Path, ec, e.part);
  }
  return {};
}

// Puts the game folder back as it was after a failed download phase: the folders made for it, when empty.
void removeMadeFolders(const filePlan& plan) {
  for (const auto& dir : plan.madeDirs) removeQuietly(dir);  // only an empty folder goes
}

std::string failureText(const File& f, const downloadFailure& failure) {
  if (failure.damaged) return f.Path + ": " + failure.cause;
  // A file the server does not have won't come by trying again: only its operator can put it back.
  const bool notOnServer = failure.status == 404 || failure.status == 410;
  return format("파일을 받지 못했습니다: %s\n%s\n%s", f.Path, failure.cause,
                notOnServer ? "관리자에게 알려 주세요." : "잠시 후 다시 실행해 주세요.");
}

// Fetches every entry that needs it into its ".part" file; nothing is placed yet.
Result<void> fetchAll(filePlan& plan, const LineSink& log, const transferWatch& watch) {
  std::vector<batchItem> items;
  std::vector<entryWork*> fetched;
  for (auto& e : plan.entries) {
    if (!e.fetch) continue;
    e.part = runTempPath(e.dest, ".part");
    if (auto ready = prepareFolderFor(e, plan, log); !ready) {
      removeMadeFolders(plan);
      return ready.error();
    }
    std::optional<std::uint64_t> size;
    if (e.f->Size > 0) size = static_cast<std::uint64_t>(e.f->Size);
    items.push_back({{e.f->URL, e.f->Path, e.f->hash(), size, e.f->Mirrors}, e.part});
    fetched.push_back(&e);
  }
  const auto failed = fetchBatch(items, watch.notes ? watch.notes : log, watch.bytes);
  if (!failed) return {};
  removeMadeFolders(plan);
  return Error(failureText(*fetched[failed->index]->f, failed->failure));
}

// Moves every fetched file into place, all or nothing, then logs every entry's line in manifest order.
Result<void> placeAll(filePlan& plan, const LineSink& log) {
  std::vector<placementJob> jobs;
  for (const auto& e : plan.entries)
    if (e.fetch) jobs.push_back({e.part, e.dest, e.f->Path});
  if (auto placed = placeAllOrNothing(jobs, log); !placed) {
    removeMadeFolders(plan);
    return placed;
  }
  for (const auto& e : plan.entries) {
    if (!e.fetch) {
      log(e.line);
      if (!e.skipMapped) ++plan.result.Skipped;
      continue;
    }
    if (e.f->policy() == updatePolicy::optional) plan.record.mark(e.f->optionalKey(), baseName(e.dest));
    if (!plan.result.Written) plan.result.Written.emplace();
    plan.result.Written->insert(e.f->Path);
    log(format(e.existed ? "  갱신     %s" : "  설치     %s", e.f->Path));
    ++(e.existed ? plan.result.Updated : plan.result.Installed);
  }
  return {};
}

// Deletes what the removal list names. Entries containing ".." are passed over without a line, as the manifest
// check does for file paths; any other path that would leave its folder (or is the folder itself, or lies
// behind a link leading out of it) is refused with a warning, so an operator sees the entry is wrong.
void removeListed(const std::vector<std::string>& entries, const std::string& gameDir, const std::string& modsDir,
                  applyResult& result, const LineSink& log) {
  for (const auto& rel : entries) {
    if (rel.find("..") != std::string::npos) continue;
    for (const auto& [path, root] : removePaths(rel, gameDir, modsDir)) {
      if (!staysInside(root, path)) {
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
    const std::string mods = modsFolder(gameDir, modsDir);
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
    else paths[0].root = root;  // the game folder's own mods folder, measured from where it leads when a link
  }
  return paths;
}

applyOutcome ApplyWith(const Manifest& m, const std::string& gameDir, const std::string& modsDir, const SkipMap& skip,
                       const LineSink& log, const transferWatch& watch) {
  applyOutcome out;
  optionalState record = loadOptionalState(gameDir, modsDir);  // modsDir as given: empty means the shared record
  const std::string mods = modsFolder(gameDir, modsDir);
  filePlan plan{record, out.result, {}, {}};
  for (const File& f : m.Files) {
    if (!f.forThisLoader()) continue;
    entryWork e;
    e.f = &f;
    if (auto reason = skip.find(f.Path); reason != skip.end()) {
      e.line = format("  건너뜀   %s (%s)", f.Path, reason->second);
      e.skipMapped = true;
      plan.entries.push_back(std::move(e));
      continue;
    }
    const auto [dest, root] = fileDest(f, gameDir, mods);
    // The root itself counts as outside too: a download to it would put its ".part" file beside the root. A link
    // inside the root that leads out of it counts as outside as well.
    if (!staysInside(root, dest)) {
      out.error = Error(format("허용되지 않은 경로: %s", f.Path));
      return out;
    }
    e.dest = dest;
    decideByPolicy(e, plan);
    plan.entries.push_back(std::move(e));
  }
  decideByDigest(plan);
  if (auto fetched = fetchAll(plan, log, watch); !fetched) {
    out.error = fetched.error();
    return out;
  }
  if (watch.beginPlacing && !watch.beginPlacing()) {
    for (const auto& e : plan.entries)
      if (e.fetch) removeQuietly(e.part);
    removeMadeFolders(plan);
    out.stopped = true;
    return out;
  }
  if (auto placed = placeAll(plan, log); !placed) {
    out.error = placed.error();
    return out;
  }
  if (auto saved = record.save(); !saved) log(format("  경고     선택 모드 기록 실패: %v", saved.error()));
  removeListed(m.Remove, gameDir, mods, out.result, log);
  return out;
}

}  // namespace tavoro
