#include "entry.h"

#include "build_settings.h"
#include "cmdline.h"
#include "console.h"
#include "crash.h"
#include "listing.h"
#include "log.h"
#include "pipeline.h"
#include "platform.h"
#include "previews.h"
#include "ui.h"
#include "ui_contract.h"

namespace tavoro {
namespace {

#ifdef _WIN32
constexpr const char* kOS = "windows";
#else
constexpr const char* kOS = "linux";
#endif

// The option list or the problem with the command line. Started without any console (from a shortcut, say),
// the player would see nothing on standard error: a message box shows it instead.
int commandLineOutcome(const CommandLine& cl) {
  const bool help = cl.outcome == CommandLine::Outcome::Help;
  if (stderrShown())
    writeStderr(cl.message);
  else
    messageBox("타보로 설치", cl.message, (help ? kMbIconInformation : kMbIconError) | kMbTopmost);
  return help ? kExitOK : kExitUsage;
}

int installMode(const Options& opts, UI& ui, logger& lg) {
  RunResult r = run(opts.manifest, opts.batch, ui, lg);
  if (r.error) {
    const std::string& text = r.error->text();
    lg.log("[실패] %v", text);
    if (!r.progress || !r.progress->Fail(text)) ui.Error("설치 실패", text + "\n\n자세한 내용: " + kLogFileName);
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
    if (auto saved = savePreviews(opts.preview); !saved) {
      writeStdout("[실패] " + saved.error().text() + "\n");
      return kExitFailed;
    }
    return kExitOK;
  }

  if (opts.batch || opts.list) useParentConsole();  // before the log, which echoes to a console
  auto ui = platformUI(opts.batch);
  logger lg = newLogger();
  appLog = &lg;
  crashGuard guard(*ui, lg);
  lg.log("타보로 설치 프로그램 시작 (%s/%s) %s", kOS, "amd64", exePath());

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
