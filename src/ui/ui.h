#pragma once
// The two contracts through which the program talks to the player (dialogs and the progress display), the
// chooser row, and the console front end used with -batch.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tavoro {

/// One row of the target chooser.
struct ChoiceItem {
  std::string Title;
  std::string Sub;
  bool Disabled = false;
  std::string Tag;
  std::string Guide;
  bool Recommended = false;
  bool Notice = false;
  bool Separator = false;
  std::string SepText;
  std::string Badge;
  std::string Group;
  bool Grouped = false;
  std::string plain;

  /// The one-line text of the row: `plain`, or Title + " — " + Sub when plain is empty.
  std::string Plain() const;
};

/// A picked row; ok is false when the player cancelled.
struct Choice {
  int index = 0;
  bool ok = false;
};

/// A typed folder; ok is false (and folder empty) when the player cancelled, or when no window could ask, which
/// `unshown` tells apart: that is a failure of the windows, never the player's answer.
struct FolderAnswer {
  std::string folder;
  bool ok = false;
  bool unshown = false;
};

/// The error that ends a run the player cancelled: a cancel (Error::isCancel) that reads "설치가 취소되었습니다.".
Error cancelledError();

/// The dialog front end.
class UI {
 public:
  virtual ~UI() = default;
  /// Asks for a game folder.
  virtual FolderAnswer AskFolder(const std::string& title, const std::string& prompt) = 0;
  /// Lets the player pick one of `items`, offering `def`; a returned index is within the items when ok.
  virtual Choice Choose(const std::string& title, const std::string& prompt, const std::vector<ChoiceItem>& items,
                        int def) = 0;
  /// A yes/no question; true means yes.
  virtual bool Confirm(const std::string& title, const std::string& message) = 0;
  /// A request the player carries out before going on, answered 확인 (true) or 취소 (false).
  virtual bool Proceed(const std::string& title, const std::string& message) = 0;
  /// Shows an error and returns when the player has dismissed it.
  virtual void Error(const std::string& title, const std::string& message) = 0;
  /// Shows information and returns when the player has dismissed it.
  virtual void Info(const std::string& title, const std::string& message) = 0;
};

/// The progress display of one installation.
class ProgressUI {
 public:
  virtual ~ProgressUI() = default;
  /// Success; true when the display itself showed the summary and the player closed it.
  virtual bool Done(const std::string& summary) = 0;
  /// Failure; true when the display itself showed the message and the player closed it.
  virtual bool Fail(const std::string& message) = 0;
  /// Reports progress: percent 0..100, the stage's headline and an optional detail line.
  virtual void Step(int percent, const std::string& title, const std::string& sub) = 0;
  /// Files are about to be placed in the game folder: from now on closing the display no longer offers to stop.
  virtual void PlacingBegins() {}
  /// True when the player closed the display before placing began and chose to stop the installation.
  virtual bool StopRequested() { return false; }
};

/// The console's text streams as the console front end sees them (a fake in tests).
class ConsoleIO {
 public:
  virtual ~ConsoleIO() = default;
  /// Writes text as it is.
  virtual void write(const std::string& text) = 0;
  /// One line of input without its line break; "" at the end of input.
  virtual std::string readLine() = 0;
  /// The number of columns of the console's lines; 0 when the output is not a console, so nothing wraps.
  virtual std::size_t columns() { return 0; }
  /// False when the output is a console that would print colour sequences as text.
  virtual bool colours() { return true; }
};

/// Standard output and standard input.
ConsoleIO& systemConsole();

/// Dialogs on the console.
class consoleUI : public UI {
 public:
  explicit consoleUI(ConsoleIO& io = systemConsole()) : io_(io) {}
  FolderAnswer AskFolder(const std::string& title, const std::string& prompt) override;
  Choice Choose(const std::string& title, const std::string& prompt, const std::vector<ChoiceItem>& items,
                int def) override;
  bool Confirm(const std::string& title, const std::string& message) override;
  bool Proceed(const std::string& title, const std::string& message) override;
  void Error(const std::string& title, const std::string& message) override;
  void Info(const std::string& title, const std::string& message) override;

 private:
  ConsoleIO& io_;
};

/// A 24-cell text progress bar redrawn in place on the console, cut to the console's width so it never wraps.
class consoleProgress : public ProgressUI {
 public:
  explicit consoleProgress(ConsoleIO& io = systemConsole()) : io_(io) {}
  bool Done(const std::string& summary) override;
  bool Fail(const std::string& message) override;
  void Step(int percent, const std::string& title, const std::string& sub) override;

 private:
  std::size_t room();
  std::string paint(std::string_view colour, std::string_view text);

  ConsoleIO& io_;
  std::size_t lastLen = 0;  // display columns of the last bar line, to blank out a longer one
};

/// A display that shows nothing; the caller always shows its own message.
class noProgress : public ProgressUI {
 public:
  bool Done(const std::string&) override { return false; }
  bool Fail(const std::string&) override { return false; }
  void Step(int, const std::string&, const std::string&) override {}
};

/// The window front end: message boxes, and the chooser and folder windows drawn by the window scripts.
class winUI : public UI {
 public:
  FolderAnswer AskFolder(const std::string& title, const std::string& prompt) override;
  Choice Choose(const std::string& title, const std::string& prompt, const std::vector<ChoiceItem>& items,
                int def) override;
  bool Confirm(const std::string& title, const std::string& message) override;
  bool Proceed(const std::string& title, const std::string& message) override;
  void Error(const std::string& title, const std::string& message) override;
  void Info(const std::string& title, const std::string& message) override;
};

/// The console front end in batch mode, else the window front end.
std::unique_ptr<UI> platformUI(bool batch);

}  // namespace tavoro
