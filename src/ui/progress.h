#pragma once
// The progress window: a PowerShell window beside the installer, fed through a status file that the installer
// replaces on every step and the window polls. The record is a head line, a line feed and a body:
// "P|percent|title" + detail, "D" + summary, or "F" + failure message.

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/subprocess.h"
#include "ui/pshost.h"
#include "ui/ui.h"

namespace tavoro {

/// The status file's content before the first step.
inline constexpr std::string_view kInitialProgressRecord = "P|0|설치를 준비하고 있습니다\n";

/// The progress window of one installation; it owns the window process and every temporary file of it. The
/// window writes "1" into the file `shownFlag` when it is on screen and "2" when its result page is. The
/// system's own progress window takes over from the last step on when the window ended without ever being on
/// screen, was not on screen within `shownTimeout` (it is then ended), a status record could not be written,
/// or the player closed it during the installation (before placing began, after the close question's 아니요).
class winProgress : public ProgressUI {
 public:
  /// Takes over a started window and begins waiting for its end in the background.
  winProgress(std::string statusFile, std::string scriptPath, std::string shownFlag, std::vector<std::string> iconFiles,
              Process cmd, std::chrono::milliseconds shownTimeout = kWindowShownTimeout);
  /// Ends a window still open (no Done or Fail came) and deletes the files.
  ~winProgress() override;
  winProgress(const winProgress&) = delete;
  winProgress& operator=(const winProgress&) = delete;

  /// Shows the success page and returns true once the player closed it: only when the window confirmed the page
  /// ("2") and exited with 0; otherwise false, and the caller shows the summary itself.
  bool Done(const std::string& summary) override;
  /// The same with the failure page.
  bool Fail(const std::string& message) override;
  /// Replaces the status record with the progress head and the detail line; never waits for the window.
  void Step(int percent, const std::string& title, const std::string& sub) override;
  void PlacingBegins() override;
  bool StopRequested() override;

  /// False once the window process has ended; never waits.
  bool windowAlive() const;

 private:
  using Ending = bool (ProgressUI::*)(const std::string&);
  enum class Seen { never, window, resultPage };

  bool finish(std::string_view head, const std::string& body, Ending onStandIn);
  ProgressUI* standIn();
  ProgressUI* takeOver(const Error& why, bool blocked = false);
  Seen seen() const;
  bool pastDeadline() const;
  bool waitForEnd();
  void endWindow();
  Result<void> write(std::string_view head, std::string_view body);
  void cleanup();

  std::string statusFile;
  std::string scriptPath;
  std::string shownFlag;
  std::vector<std::string> iconFiles;
  Process cmd;
  std::chrono::steady_clock::time_point deadline;  // the window must be on screen by then
  int exitCode = -1;                               // written by the waiter before `exited` becomes ready
  std::promise<void> exitedSet;
  std::shared_future<void> exited;  // ready once the window process has ended
  std::thread waiter;
  std::unique_ptr<ProgressUI> replacement;  // the system's window once this one is gone
  bool placing = false;
  bool stopRequested = false;
  struct {
    int percent = 0;
    std::string title = "설치를 준비하고 있습니다", sub;
  } last;  // replayed to the replacement
};

/// Starts the progress window; when the status file, the script or PowerShell can't be had, or an earlier window
/// of the run gave up on PowerShell, the cause is logged and the system's own progress window (where there is
/// one, else a noProgress) is returned. `shownTimeout` is the window's deadline to be on screen.
std::unique_ptr<ProgressUI> newProgress(std::chrono::milliseconds shownTimeout = kWindowShownTimeout);

/// The system's own progress window, logged as the stand-in for the failed one; a noProgress where there is none.
std::unique_ptr<ProgressUI> systemProgressOrNone();

}  // namespace tavoro
