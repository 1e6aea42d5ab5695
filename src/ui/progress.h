#pragma once
// The progress window: a PowerShell window beside the installer, fed through a status file that the installer
// replaces on every step and the window polls. The record is a head line, a line feed and a body:
// "P|percent|title" + detail, "D" + summary, or "F" + failure message.

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/subprocess.h"
#include "ui/ui.h"

namespace tavoro {

/// The status file's content before the first step.
inline constexpr std::string_view kInitialProgressRecord = "P|0|설치를 준비하고 있습니다\n";

/// The progress window of one installation; it owns the window process and every temporary file of it. When the
/// process ends without its window ever on screen (the file `shownFlag` never written), the system's own
/// progress window takes over from the last step on.
class winProgress : public ProgressUI {
 public:
  /// Takes over a started window and begins waiting for its end in the background.
  winProgress(std::string statusFile, std::string scriptPath, std::string shownFlag,
              std::vector<std::string> iconFiles, Process cmd);
  /// Ends a window still open (no Done or Fail came) and deletes the files.
  ~winProgress() override;
  winProgress(const winProgress&) = delete;
  winProgress& operator=(const winProgress&) = delete;

  /// Shows the success page and returns true once the player closed it; false (nothing written) when the window
  /// was closed already.
  bool Done(const std::string& summary) override;
  /// The same with the failure page.
  bool Fail(const std::string& message) override;
  /// Replaces the status record with the progress head and the detail line; never waits for the window.
  void Step(int percent, const std::string& title, const std::string& sub) override;

  /// False once the window process has ended; never waits.
  bool windowAlive() const;

 private:
  using Ending = bool (ProgressUI::*)(const std::string&);
  bool finish(std::string_view head, const std::string& body, Ending onStandIn);
  ProgressUI* standIn();
  void write(std::string_view head, std::string_view body);
  void cleanup();

  std::string statusFile;
  std::string scriptPath;
  std::string shownFlag;
  std::vector<std::string> iconFiles;
  Process cmd;
  std::promise<void> exitedSet;
  std::shared_future<void> exited;  // ready once the window process has ended
  std::thread waiter;
  std::unique_ptr<ProgressUI> replacement;  // the system's window once this one turned out never to show
  struct {
    int percent = 0;
    std::string title = "설치를 준비하고 있습니다", sub;
  } last;  // replayed to the replacement
};

/// Starts the progress window; when the status file, the script or PowerShell can't be had, the cause is logged
/// and the system's own progress window (where there is one, else a noProgress) is returned.
std::unique_ptr<ProgressUI> newProgress();

/// The system's own progress window, logged as the stand-in for the failed one; a noProgress where there is none.
std::unique_ptr<ProgressUI> systemProgressOrNone();

}  // namespace tavoro
