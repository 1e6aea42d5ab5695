#include "ui/progress.h"

#include <chrono>
#include <filesystem>
#include <utility>

#include "base/atomic_file.h"
#include "base/paths.h"
#include "base/temp_file.h"
#include "base/temp_names.h"
#include "ui/pshost.h"
#include "ui/ui_contract.h"
#include "ui/window_script.h"

namespace tavoro {
namespace {

// On Windows a rename over the status file fails while the window has it open for reading (a few
// microseconds every 150 ms). Trying again a moment later keeps the record whole; writing in place, the last
// resort, can be read half-written or be refused as well, which for the final record would leave the window
// waiting for a result that never comes.
constexpr int kReplaceAttempts = 10;
constexpr std::chrono::milliseconds kReplacePause{15};

}  // namespace

winProgress::winProgress(std::string statusFile, std::string scriptPath, std::string shownFlag,
                         std::vector<std::string> iconFiles, Process cmd)
    : statusFile(std::move(statusFile)),
      scriptPath(std::move(scriptPath)),
      shownFlag(std::move(shownFlag)),
      iconFiles(std::move(iconFiles)),
      cmd(std::move(cmd)),
      exited(exitedSet.get_future().share()) {
  waiter = std::thread([this] {
    (void)this->cmd.wait();
    exitedSet.set_value();
  });
}

winProgress::~winProgress() {
  if (waiter.joinable()) {
    cmd.kill();  // the installation ended without Done or Fail: nothing will ever close the window
    waiter.join();
  }
  cleanup();
}

bool winProgress::windowAlive() const {
  return exited.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void winProgress::Step(int percent, const std::string& title, const std::string& sub) {
  last = {percent, title, sub};
  if (ProgressUI* other = standIn()) return other->Step(percent, title, sub);
  write("P|" + std::to_string(percent) + "|" + title, sub);
}

bool winProgress::Done(const std::string& summary) { return finish("D", summary, &ProgressUI::Done); }

bool winProgress::Fail(const std::string& message) { return finish("F", message, &ProgressUI::Fail); }

bool winProgress::finish(std::string_view head, const std::string& body, Ending onStandIn) {
  ProgressUI* other = standIn();
  if (!other) {
    const bool open = windowAlive();
    if (open) write(head, body);
    exited.wait();  // the player closes the result page
    // A window still starting when the result came may end without ever having been on screen.
    other = standIn();
    if (!other) {
      if (waiter.joinable()) waiter.join();
      cleanup();
      return open;
    }
  }
  if (waiter.joinable()) waiter.join();  // the process has ended: a stand-in is only taken then
  cleanup();
  return (other->*onStandIn)(body);
}

// The window's process ended and its window was never on screen (PowerShell stopped by security software, or a
// stub): the player has seen nothing, so the system's window takes over, showing the last step.
ProgressUI* winProgress::standIn() {
  if (replacement) return replacement.get();
  if (windowAlive()) return nullptr;
  std::error_code ec;
  if (std::filesystem::exists(fsPath(shownFlag), ec)) return nullptr;
  logPSError("진행 창", PSError{errWindowEndedUnseen, ""});
  replacement = systemProgressOrNone();
  replacement->Step(last.percent, last.title, last.sub);
  return replacement.get();
}

void winProgress::write(std::string_view head, std::string_view body) {
  std::string data(head);
  data += '\n';
  data += body;
  for (int attempt = 0; attempt < kReplaceAttempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(kReplacePause);
    if (writeFileAtomic(statusFile, data, ".tmp")) return;
  }
  (void)writeFile(statusFile, data);
}

void winProgress::cleanup() {
  for (const auto& path : {statusFile, runTempPath(statusFile, ".tmp"), scriptPath, shownFlag}) removeQuietly(path);
  for (const auto& path : iconFiles) removeQuietly(path);
}

std::unique_ptr<ProgressUI> systemProgressOrNone() {
  auto own = systemProgress();
  if (!own) return std::make_unique<noProgress>();
  logSystemFallback();
  return own;
}

std::unique_ptr<ProgressUI> newProgress() {
  std::vector<std::string> made;  // deleted again when the window can't be had
  auto giveUp = [&made](const Error& cause) -> std::unique_ptr<ProgressUI> {
    for (const auto& path : made) removeQuietly(path);
    logPSError("진행 창", PSError{cause, ""});
    return systemProgressOrNone();
  };
  auto status = createTempFile("tavoro-status-*.txt");
  if (!status) return giveUp(status.error());
  made.push_back(status.value());
  if (auto written = writeFile(status.value(), kInitialProgressRecord); !written) return giveUp(written.error());
  auto script = writeTempScript("tavoro-progress-*.ps1", progressScript());
  if (!script) return giveUp(script.error());
  made.push_back(script.value());
  // Only the flag's unique name is wanted: the window creates the file when it is first on screen.
  auto shown = createTempFile("tavoro-shown-*.flag");
  if (!shown) return giveUp(shown.error());
  removeQuietly(shown.value());
  made.push_back(shown.value());
  IconEnv icons = iconEnv();
  made.insert(made.end(), icons.created.begin(), icons.created.end());
  EnvEntries env{{"TAVORO_STATUS", status.value()}, {"TAVORO_SHOWN", shown.value()}};
  env.insert(env.end(), icons.env.begin(), icons.env.end());
  auto command = psCommand(script.value(), env);
  if (!command) return giveUp(command.error());
  auto started = Process::start(command.value());
  if (!started) return giveUp(started.error());
  return std::make_unique<winProgress>(status.value(), script.value(), shown.value(), std::move(icons.created),
                                       std::move(started.value()));
}

}  // namespace tavoro
