#include "app/entry.h"

#include "app/cmdline.h"
#include "app/crash.h"
#include "app/listing.h"
#include "app/pipeline.h"
#include "app/summary.h"
#include "base/build_settings.h"
#include "base/log.h"
#include "base/platform.h"
#include "install/locks.h"
#include "remote/manifest_fetch.h"
#include "ui/console.h"
#include "ui/previews.h"
#include "ui/ui.h"
#include "ui/ui_contract.h"

namespace tavoro {
namespace {

#ifdef _WIN32
constexpr const char* kOS = "windows";
#else
constexpr const char* kOS = "linux";
#endif

// Where the player finds the details: the log by its bare name beside the program, by its full path elsewhere
// (the temporary folder), and no pointer when no log could be written at all.
std::string detailsLine(const logger& lg) {
  const std::string where = logPointer(lg.path(), exePath());
  return where.empty() ? "" : "\n\n자세한 내용: " + where;
}

// The option list or the problem with the command line. Started without any console (from a shortcut, say),
// the player would see nothing on standard error: a message box shows it instead.
int commandLineOutcome(const CommandLine& cl) {
  const bool help = cl.outcome == CommandLine::Outcome::Help;
  if (stderrShown())
    writeStderr(cl.message);
  else
    messageBox("타보로 설치", cl.message, (help ? kMbIconInformation : kMbIconError) | kMbSetForeground);
  return help ? kExitOK : kExitUsage;
}

int installMode(const Options& opts, UI& ui, logger& lg) {
  RunResult r = run(opts.manifest, opts.batch, ui, lg);
  // A cancel is the player's own choice, not a failure: a plain notice without the log pointer, and still exit
  // code 1 for whoever started the installer.
  if (r.error && r.error->isCancel()) {
    lg.line(r.error->text());
    ui.Info("타보로 설치", r.error->text());
    return kExitFailed;
  }
  if (r.error) {
    const std::string& text = r.error->text();
    lg.log("[실패] %v", text);
    // The result page and the box both name the log, once.
    const std::string shown = text + detailsLine(lg);
    if (!r.progress || !r.progress->Fail(shown)) ui.Error("설치 실패", shown);
    return kExitFailed;
  }
  if (!r.progress || !r.progress->Done(r.summary)) ui.Info("설치 완료", r.summary);
  return kExitOK;
}

}  // namespace

int entryPoint(const std::vector<std::string>& args) {
  const CommandLine cl = parseCommandLine(args, "TavoroInstaller", defaultManifestURL);
  if (cl.outcome != CommandLine::Outcome::Run) {
    useParentConsole();
    return commandLineOutcome(cl);
  }
  const Options& opts = cl.options;
  if (!opts.preview.empty()) {
    if (auto saved = savePreviews(opts.preview, previewSummary(previewManifest())); !saved) {
      writeStdout("[실패] " + saved.error().text() + "\n");
      return kExitFailed;
    }
    return kExitOK;
  }

  if (opts.batch || opts.list) useParentConsole();  // before the log, which echoes to a console
  auto ui = platformUI(opts.batch);
  // Before the log, which a second copy would otherwise overwrite. When the lock can't be had at all the run
  // goes on without it: the guard is not worth a player's install.
  auto oneCopy = HeldLock::takeInstance();
  if (oneCopy && !oneCopy.value()) {
    constexpr const char* kAlreadyRunning = "타보로 설치가 이미 실행 중입니다.";
    if (opts.list) {
      writeStdout(std::string("[실패] ") + kAlreadyRunning + "\n");
    } else {
      // The running copy's window first, then the box in front of it: the player sees both, and a key meant for
      // the first copy's window can't land in a box hidden behind it.
      if (const auto holder = HeldLock::instanceHolder(); holder && !opts.batch) bringProcessToFront(*holder);
      ui->Info("타보로 설치", kAlreadyRunning);
    }
    return kExitFailed;
  }
  // Started from a console, the log's lines also go there.
  logger lg = newLogger(hasConsole() ? LineSink([](const std::string& line) { writeStdout(line + "\n"); }) : LineSink());
  appLog = &lg;
  crashGuard guard(*ui, lg);
  lg.log("타보로 설치 프로그램 시작 (%s/%s) %s", kOS, "amd64", exePath());
  // A key list that does not decode is a fault of this build, not of the player's PC or the server.
  if (const auto& keys = buildTrustedKeys(); !keys) reportCrash("신뢰하는 키가 잘못되었습니다: " + keys.error().text(), "");

  if (opts.list) {
    if (auto listed = listTargets(opts.manifest, lg); !listed) {
      writeStdout("[실패] " + listed.error().text() + "\n");
      return kExitFailed;
    }
    return kExitOK;
  }
  return installMode(opts, *ui, lg);
}

}  // namespace tavoro
