#include "ui/progress.h"

#include <chrono>
#include <filesystem>
#include <utility>

#include "base/atomic_file.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/strutil.h"
#include "base/temp_file.h"
#include "base/temp_names.h"
#include "base/textfmt.h"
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
                         std::vector<std::string> iconFiles, Process cmd, std::chrono::milliseconds shownTimeout)
    : statusFile(std::move(statusFile)),
      scriptPath(std::move(scriptPath)),
      shownFlag(std::move(shownFlag)),
      iconFiles(std::move(iconFiles)),
      cmd(std::move(cmd)),
      deadline(std::chrono::steady_clock::now() + shownTimeout),
      exited(exitedSet.get_future().share()) {
  waiter = std::thread([this] {
    const Result<Finished> end = this->cmd.wait();
    exitCode = end ? end.value().exitCode : -1;
    exitedSet.set_value();
  });
}

winProgress::~winProgress() {
  endWindow();  // the installation ended without Done or Fail: nothing will ever close the window
  cleanup();
}

bool winProgress::windowAlive() const { return exited.wait_for(std::chrono::seconds(0)) != std::future_status::ready; }

void winProgress::Step(int percent, const std::string& title, const std::string& sub) {
  last = {percent, title, sub};
  if (ProgressUI* other = standIn()) return other->Step(percent, title, sub);
  if (auto written = write("P|" + std::to_string(percent) + "|" + title, sub); !written) {
    endWindow();
    takeOver(written.error());
  }
}

void winProgress::PlacingBegins() {
  placing = true;
  if (replacement) replacement->PlacingBegins();
}

// The window's state is looked at here as well, so a close during a long step is answered at the checkpoint.
bool winProgress::StopRequested() {
  if (ProgressUI* other = standIn()) return stopRequested || other->StopRequested();
  return false;
}

bool winProgress::Done(const std::string& summary) { return finish("D", summary, &ProgressUI::Done); }

bool winProgress::Fail(const std::string& message) { return finish("F", message, &ProgressUI::Fail); }

bool winProgress::finish(std::string_view head, const std::string& body, Ending onStandIn) {
  ProgressUI* other = standIn();
  if (!other) {
    if (auto written = write(head, body); !written) {
      endWindow();
      logPSError("진행 창", PSError{written.error(), ""});
      cleanup();
      return false;
    }
    const bool missed = waitForEnd();  // the player closes the result page
    if (waiter.joinable()) waiter.join();
    const Seen shown = seen();
    if (shown == Seen::never) {
      // A window still starting when the result came may end without ever having been on screen.
      other = takeOver(missed ? errWindowNotShown : errWindowEndedUnseen, true);
    } else {
      cleanup();
      const bool confirmed = shown == Seen::resultPage && exitCode == 0;
      if (!confirmed && appLog)
        appLog->log("  진행 창이 결과를 보여 주지 못해 메시지 상자로 알립니다 (종료 코드 %d)", exitCode);
      return confirmed;
    }
  }
  if (waiter.joinable()) waiter.join();  // the process has ended: a stand-in is only taken then
  cleanup();
  return (other->*onStandIn)(body);
}

// Whether the system's window takes over, and asks the close question once when the player closed ours.
ProgressUI* winProgress::standIn() {
  if (replacement) return replacement.get();
  if (windowAlive()) {
    if (!pastDeadline()) return nullptr;
    endWindow();  // security software holding PowerShell back: the player would wait for nothing
    return takeOver(errWindowNotShown, true);
  }
  // The process ended and its window was never on screen (PowerShell stopped by security software, or a stub):
  // the player has seen nothing.
  if (seen() == Seen::never) return takeOver(errWindowEndedUnseen, true);
  // The player closed the window while the installation goes on.
  if (!placing && askStopInstall()) {
    stopRequested = true;
    replacement = std::make_unique<noProgress>();
    return replacement.get();
  }
  if (appLog) appLog->log("진행 창이 닫혀 Windows 기본 창으로 이어서 보여 줍니다");
  replacement = systemProgressOrNone();
  if (placing) replacement->PlacingBegins();
  replacement->Step(last.percent, last.title, last.sub);
  return replacement.get();
}

ProgressUI* winProgress::takeOver(const Error& why, bool blocked) {
  logPSError("진행 창", PSError{why, "", blocked});
  replacement = systemProgressOrNone();
  if (placing) replacement->PlacingBegins();
  replacement->Step(last.percent, last.title, last.sub);
  return replacement.get();
}

winProgress::Seen winProgress::seen() const {
  const auto flag = readFile(shownFlag);
  if (!flag) return Seen::never;
  return trim(flag.value()) == "2" ? Seen::resultPage : Seen::window;
}

bool winProgress::pastDeadline() const {
  return std::chrono::steady_clock::now() >= deadline && seen() == Seen::never;
}

// Waits for the window's end; a window not on screen by its deadline is ended then (true).
bool winProgress::waitForEnd() {
  constexpr std::chrono::milliseconds kLook{200};
  while (exited.wait_for(kLook) != std::future_status::ready) {
    if (pastDeadline()) {
      cmd.kill();
      exited.wait();
      return true;
    }
  }
  return false;
}

void winProgress::endWindow() {
  if (!waiter.joinable()) return;
  cmd.kill();
  waiter.join();
}

Result<void> winProgress::write(std::string_view head, std::string_view body) {
  std::string data(head);
  data += '\n';
  data += body;
  Result<void> written = Error("");
  for (int attempt = 0; attempt < kReplaceAttempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(kReplacePause);
    if ((written = writeFileAtomic(statusFile, data, ".tmp"))) return written;
  }
  if (writeFile(statusFile, data)) return {};
  return Error(format("상태 파일을 쓰지 못했습니다 (%w)", written.error()));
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

std::unique_ptr<ProgressUI> newProgress(std::chrono::milliseconds shownTimeout) {
  if (psWindowsGivenUp()) return systemProgressOrNone();
  std::vector<std::string> made;  // deleted again when the window can't be had
  auto giveUp = [&made](const Error& cause, bool blocked = false) -> std::unique_ptr<ProgressUI> {
    for (const auto& path : made) removeQuietly(path);
    logPSError("진행 창", PSError{cause, "", blocked});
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
  if (!command) return giveUp(command.error(), true);
  auto started = Process::start(command.value());
  if (!started) return giveUp(started.error(), true);
  return std::make_unique<winProgress>(status.value(), script.value(), shown.value(), std::move(icons.created),
                                       std::move(started.value()), shownTimeout);
}

}  // namespace tavoro
