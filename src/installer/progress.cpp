#include "progress.h"

#include <chrono>
#include <utility>

#include "atomic_file.h"
#include "paths.h"
#include "pshost.h"
#include "temp_file.h"
#include "temp_names.h"
#include "window_script.h"

namespace tavoro {
namespace {

// On Windows a rename over the status file fails while the window has it open for reading (a few
// microseconds every 150 ms). Trying again a moment later keeps the record whole; writing in place, the last
// resort, can be read half-written or be refused as well, which for the final record would leave the window
// waiting for a result that never comes.
constexpr int kReplaceAttempts = 10;
constexpr std::chrono::milliseconds kReplacePause{15};

}  // namespace

winProgress::winProgress(std::string statusFile, std::string scriptPath, std::vector<std::string> iconFiles,
                         Process cmd)
    : statusFile(std::move(statusFile)),
      scriptPath(std::move(scriptPath)),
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
  write("P|" + std::to_string(percent) + "|" + title, sub);
}

bool winProgress::Done(const std::string& summary) { return finish("D", summary); }

bool winProgress::Fail(const std::string& message) { return finish("F", message); }

bool winProgress::finish(std::string_view head, const std::string& body) {
  const bool shown = windowAlive();
  if (shown) write(head, body);
  exited.wait();  // the player closes the result page
  if (waiter.joinable()) waiter.join();
  cleanup();
  return shown;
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
  removeAll({statusFile, runTempPath(statusFile, ".tmp"), scriptPath});
  removeAll(iconFiles);
}

std::unique_ptr<ProgressUI> newProgress() {
  std::vector<std::string> made;  // deleted again when the window can't be had
  auto giveUp = [&made] {
    removeAll(made);
    return std::make_unique<noProgress>();
  };
  auto status = createTempFile("tavoro-status-*.txt");
  if (!status) return giveUp();
  made.push_back(status.value());
  if (!writeFile(status.value(), kInitialProgressRecord)) return giveUp();
  auto script = writeTempScript("tavoro-progress-*.ps1", progressScript());
  if (!script) return giveUp();
  made.push_back(script.value());
  IconEnv icons = iconEnv();
  made.insert(made.end(), icons.created.begin(), icons.created.end());
  EnvEntries env{{"TAVORO_STATUS", status.value()}};
  env.insert(env.end(), icons.env.begin(), icons.env.end());
  auto command = psCommand(script.value(), env);
  if (!command) return giveUp();
  auto started = Process::start(command.value());
  if (!started) return giveUp();
  return std::make_unique<winProgress>(status.value(), script.value(), std::move(icons.created),
                                       std::move(started.value()));
}

}  // namespace tavoro
