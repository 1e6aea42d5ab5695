#include "app/pipeline.h"

#include "app/info_wait.h"
#include "app/launcher_closed.h"
#include "app/summary.h"
#include "base/paths.h"
#include "base/strutil.h"
#include "install/apply.h"
#include "install/cleanup.h"
#include "install/containment.h"
#include "install/leftovers.h"
#include "install/locks.h"
#include "install/options_merge.h"
#include "install/options_seed.h"
#include "install/process_kill.h"
#include "install/process_list.h"
#include "install/repair.h"
#include "install/serial_record.h"
#include "install/servers.h"
#include "launchers/guides.h"
#include "launchers/launcher.h"
#include "remote/manifest_fetch.h"
#include "remote/modrinth.h"
#include "ui/choices.h"
#include "ui/file_progress.h"
#include "ui/progress.h"
#include "ui/window_handover.h"

namespace tavoro {
namespace {

Result<Manifest> fetchAndCheck(const std::string& manifestURL, const LineSink& log) {
  auto m = fetchValidManifest(manifestURL, log);
  if (!m) return m.error();
  log(format("서버: %s / 마크 %s / Fabric %s", m.value().Name, m.value().Minecraft, m.value().Loader.Version));
  if (!m.value().Modrinth.empty()) {
    log("최신 버전 확인 중...");
    if (auto resolved = Resolve(m.value(), log); !resolved) return resolved.error();
  }
  log(format("파일 %d개", m.value().Files.size()));
  return m;
}

// In window mode the player may give up waiting for the install information (the wait window's cancel).
std::optional<Result<Manifest>> installInfo(const std::string& manifestURL, bool batch, logger& lg) {
  if (batch) return fetchAndCheck(manifestURL, lg.sink());
  return awaitInstallInfo([manifestURL](const LineSink& log) { return fetchAndCheck(manifestURL, log); }, lg);
}

// Batch mode takes the first usable target without asking; the window mode lets the player choose.
Result<Target> pickTarget(const std::vector<Target>& targets, const Manifest& m, bool batch, UI& ui) {
  if (batch) {
    const Target& first = targets[static_cast<std::size_t>(firstEnabled(targets))];
    if (first.disabled()) return Error(disabledGuide(&targets, m, first));
    return first;
  }
  return chooseTargetUI(ui, targets, m);
}

// The server's key bindings go into the game folder's options.txt; a fresh folder of a new profile first gets a
// copy of the player's own settings, so the game starts in their language with their keys.
void mergeSettings(const Manifest& m, const Target& t, const std::string& gameDir, logger& lg) {
  const std::string optionsFile = t.OptionsFile.empty() ? joinPath({gameDir, "options.txt"}) : t.OptionsFile;
  if (!staysInside(gameDir, optionsFile)) {
    lg.log("  경고     키 설정 덧붙이기 실패: 허용되지 않은 경로: %s", optionsFile);
    return;
  }
  if (auto seeded = seedOptionsFile(t.PlayerOptions, optionsFile, lg.sink()); !seeded)
    lg.log("  경고     플레이어 설정 복사 실패: %v", seeded.error());
  if (auto merged = mergeOptionsFile(m, optionsFile, lg.sink()); !merged)
    lg.log("  경고     키 설정 덧붙이기 실패: %v", merged.error());
}

// A signed manifest older than what the game folder holds is a replay: refused while nothing has changed yet.
Result<void> checkFolderSerial(const Manifest& m, const std::string& gameDir) {
  if (!buildTakesSignedManifests() || gameDir.empty()) return {};
  return checkSerial(gameDir, m.Serial);
}

}  // namespace

Result<void> applyMirrorModsDir(const Manifest& m, const std::string& gameDir, const std::string& modsDir,
                                const SkipMap& skip, logger& lg) {
  lg.log("다른 모드 폴더도 맞춥니다: %s", modsDir);
  SkipMap onlyMods = skip;
  // Only this loader's entries: another loader's entry spelled to land on one of our mods would take its key.
  for (const auto& f : m.Files)
    if (f.forThisLoader() && !f.isMod()) onlyMods.try_emplace(f.Path, "다른 모드 폴더에는 모드만 넣음");
  const applyOutcome applied = ApplyWith(m, gameDir, modsDir, onlyMods, lg.sink());
  if (applied.error) return *applied.error;
  if (const int removed = CleanupObsolete(m, gameDir, modsDir, lg.sink()); removed > 0)
    lg.log("다른 모드 폴더 옛 버전 %d개 정리", removed);
  auto verified = verifyInstall(m, gameDir, modsDir, applied.result.Written.value_or(std::set<std::string>{}),
                                onlyMods, lg);
  if (!verified) return verified.error();
  return {};
}

RunResult run(const std::string& manifestURL, bool batch, UI& ui, logger& lg) {
  RunResult result;
  auto failed = [&result](Error e) {
    result.error = std::move(e);
    return std::move(result);
  };

  auto info = installInfo(manifestURL, batch, lg);
  if (!info) return failed(cancelledError());
  if (!*info) return failed(info->error());
  Manifest& m = info->value();

  const std::vector<Target> targets = DetectAll(m);
  for (const auto& note : detectNotes) lg.log("  참고: %s", note);
  if (targets.empty())
    return failed(Error("설치된 런처를 찾지 못했습니다.\n공식 런처를 쓰신다면 마인크래프트를 한 번 실행한 뒤 다시 시도해 "
                        "주세요."));
  // A wait window the player cancelled while the launchers were looked for ends the run before the chooser.
  if (heldWindowCancelled()) return failed(cancelledError());
  auto picked = pickTarget(targets, m, batch, ui);
  releaseHeldWindow();  // the chooser has been and gone, whichever window it was
  // A cancel on the wait window while the chooser was starting is the player's answer, whatever came after.
  if (heldWindowCancelled()) return failed(cancelledError());
  if (!picked) return failed(picked.error());
  const Target& t = picked.value();
  lg.log("대상: %s (%s)", t.LauncherName, t.Root);
  // Before the game is closed and before Setup, which may write the launcher's profiles.
  const std::string knownGameDir = t.GameDir ? t.GameDir(m) : "";
  if (auto fresh = checkFolderSerial(m, knownGameDir); !fresh) return failed(fresh.error());
  if (!t.MustNotRun.empty()) {
    const auto running = [&t] { return programRunning(t.MustNotRun); };
    if (auto closed = ensureLauncherClosed(running, batch, ui, lg); !closed) return failed(closed.error());
  }

  if (batch) result.progress = std::make_unique<consoleProgress>();
  else result.progress = newProgress();
  ProgressUI& progress = *result.progress;
  progress.Step(10, "설치를 준비하고 있습니다", "");
  if (const int ended = killMinecraft(lg.sink()); ended > 0) {
    lg.log("실행 중이던 마인크래프트 %d개를 종료했습니다", ended);
    progress.Step(15, "실행 중이던 게임을 닫았습니다", "");
  }
  progress.Step(20, "게임 실행 환경을 준비하고 있습니다", "");
  lg.log("Fabric 로더와 프로파일 준비 중...");
  auto gameDir = t.Setup(m);
  if (!gameDir) return failed(gameDir.error());
  lg.log("게임 폴더: %s", gameDir.value());
  if (gameDir.value() != knownGameDir)  // only Setup could tell: checked before our own writes at least
    if (auto fresh = checkFolderSerial(m, gameDir.value()); !fresh) return failed(fresh.error());
  // Held until the run ends, so a second installer on this folder stops before it writes anything.
  auto folderLock = lockGameFolder(gameDir.value());
  if (!folderLock) return failed(folderLock.error());
  sweepLeftovers(installFolders(m, t, gameDir.value()), lg.sink());
  // The player closed the progress window and chose to stop: nothing is placed yet.
  if (progress.StopRequested()) return failed(cancelledError());

  const auto targetSkips = t.SkipFiles ? t.SkipFiles(m) : std::map<std::string, std::string>{};
  SkipMap skip(targetSkips.begin(), targetSkips.end());
  skip["options.txt"] = "키 설정은 없는 키만 덧붙임 (있는 값은 그대로)";
  fileStepProgress fileStep(progress, lg, m.Files.size());
  transferWatch watch = fileStep.watch();
  // Until the first file is placed the player may still stop the install (closing the progress window asks);
  // from then on a close only hands the display to the native window.
  watch.beginPlacing = [&progress] {
    if (progress.StopRequested()) return false;
    progress.PlacingBegins();
    return true;
  };
  const applyOutcome applied = ApplyWith(m, gameDir.value(), t.ModsDir, skip, fileStep.lines(), watch);
  if (applied.stopped) return failed(cancelledError());
  if (applied.error) return failed(*applied.error);
  const applyResult& counts = applied.result;

  mergeSettings(m, t, gameDir.value(), lg);

  // Shown whether or not the manifest names a server.
  progress.Step(94, "서버 목록에 타보로를 추가하는 중입니다", "");
  const serverEntryResult server =
      m.Server ? EnsureServerEntry(gameDir.value(), m.Server->Name, m.Server->Address, lg.sink()) : serverEntryResult{};
  const bool serverAdded = server.written;

  progress.Step(95, "마무리 정리 중입니다", "");
  if (const int removed = CleanupObsolete(m, gameDir.value(), t.ModsDir, lg.sink()); removed > 0)
    lg.log("옛 버전 %d개 정리", removed);

  progress.Step(97, "설치된 파일을 확인하고 있습니다", "");
  const std::set<std::string> written = counts.Written.value_or(std::set<std::string>{});
  auto verified = verifyInstall(m, gameDir.value(), t.ModsDir, written, skip, lg);
  if (!verified) return failed(verified.error());
  for (const auto& folder : t.MirrorModsDirs)
    if (auto mirrored = applyMirrorModsDir(m, gameDir.value(), folder, skip, lg); !mirrored)
      return failed(mirrored.error());

  if (buildTakesSignedManifests())
    if (auto recorded = recordSerial(gameDir.value(), m.Serial); !recorded)
      lg.log("  경고     설치 정보 번호 기록 실패: %v", recorded.error());

  progress.Step(100, "끝났습니다", "");
  const std::string entry = entryName(t, m);
  const summaryPlace place{t.LauncherName, entry, t.Kind == TargetKind::Manual ? gameDir.value() : ""};
  const std::string summary =
      installSummary(m, counts, place, verified.value(), serverAdded ? m.Server->Name : "");
  lg.log("완료. 설치 %d / 갱신 %d / 유지 %d / 제거 %d / 서버목록 %v", counts.Installed, counts.Updated, counts.Skipped,
         counts.Disabled, serverAdded);
  result.summary = installPlaceLine(entry, targets, t) + "\n\n" + summary + serverListSetAsideLine(server.setAside);
  return result;
}

}  // namespace tavoro
