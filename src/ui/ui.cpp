#include "ui/ui.h"

#include <algorithm>
#include <charconv>

#include "base/log.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "ui/chooser_window.h"
#include "ui/console.h"
#include "ui/folder_window.h"
#include "ui/pshost.h"
#include "ui/ui_contract.h"

namespace tavoro {
namespace {

class stdConsole : public ConsoleIO {
 public:
  void write(const std::string& text) override { writeStdout(text); }
  std::string readLine() override { return readStdinLine(); }
  std::size_t columns() override { return consoleColumns(); }
  bool colours() override { return consoleShowsColours(); }
};

std::string repeat(std::string_view cell, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += cell;
  return out;
}

const std::string kInvalidInput = "  잘못 입력하셨습니다.\n";

}  // namespace

Error cancelledError() { return Error::cancelled("설치가 취소되었습니다."); }

std::string ChoiceItem::Plain() const { return plain.empty() ? Title + " — " + Sub : plain; }

ConsoleIO& systemConsole() {
  static stdConsole console;
  return console;
}

void consoleUI::Info(const std::string& title, const std::string& msg) { io_.write("[" + title + "]\n" + msg + "\n"); }

void consoleUI::Error(const std::string& title, const std::string& msg) {
  io_.write("[오류: " + title + "]\n" + msg + "\n");
}

Choice consoleUI::Choose(const std::string& title, const std::string& prompt, const std::vector<ChoiceItem>& items,
                         int def) {
  io_.write("[" + title + "] " + prompt + "\n");
  for (std::size_t i = 0; i < items.size(); ++i) io_.write(format("  %d) %s\n", i + 1, items[i].Plain()));
  const int count = static_cast<int>(items.size());
  for (;;) {
    io_.write(format("번호 입력 (1-%d, 엔터=%d, 0=취소): ", count, def + 1));
    const std::string answer = trim(io_.readLine());
    if (answer.empty()) return {def, true};
    int n = 0;
    const auto [end, ec] = std::from_chars(answer.data(), answer.data() + answer.size(), n);
    if (ec == std::errc() && end == answer.data() + answer.size()) {
      if (n == 0) return {0, false};
      if (n >= 1 && n <= count) return {n - 1, true};
    }
    io_.write(kInvalidInput);
  }
}

FolderAnswer consoleUI::AskFolder(const std::string& title, const std::string& prompt) {
  io_.write("[" + title + "]\n" + prompt + "\n");
  io_.write("게임 폴더 경로 (그냥 엔터 = 취소): ");
  std::string folder = trim(io_.readLine());
  if (folder.empty()) return {};
  return {std::move(folder), true};
}

namespace {

// Nothing asks these questions on the console today (batch mode decides by itself); this keeps the contract
// whole: y or n (or the button's word), asked again on anything else, and the second answer at the end of input.
bool askTwoWay(ConsoleIO& io, const std::string& title, const std::string& msg, const std::string& first,
               const std::string& second) {
  io.write("[" + title + "]\n" + msg + "\n");
  for (;;) {
    io.write(first + "/" + second + " (y/n): ");
    const std::string answer = trim(io.readLine());
    if (answer == "y" || answer == "Y" || answer == first) return true;
    if (answer.empty() || answer == "n" || answer == "N" || answer == second) return false;
    io.write(kInvalidInput);
  }
}

}  // namespace

bool consoleUI::Confirm(const std::string& title, const std::string& msg) {
  return askTwoWay(io_, title, msg, "예", "아니오");
}

bool consoleUI::Proceed(const std::string& title, const std::string& msg) {
  return askTwoWay(io_, title, msg, "확인", "취소");
}

// The bar stops one column short of the console's edge: a character in the last column moves the cursor onto
// the next line, and every redraw would then start a line further down.
std::size_t consoleProgress::room() {
  const std::size_t columns = io_.columns();
  return columns == 0 ? std::string::npos : columns - 1;
}

std::string consoleProgress::paint(std::string_view colour, std::string_view text) {
  if (!io_.colours()) return std::string(text);
  return "\x1b[" + std::string(colour) + "m" + std::string(text) + "\x1b[0m";
}

void consoleProgress::Step(int percent, const std::string& title, const std::string& sub) {
  const int filled = percent * 24 / 100;
  std::string text = format(" %3d%%  %s", percent, title);
  if (!sub.empty()) text += " · " + sub;
  const std::size_t width = room();
  const std::string bar = repeat("█", filled) + repeat("░", 24 - filled);
  const std::string_view shownBar = cutToColumns(bar, width);
  const std::string_view shownText = cutToColumns(text, width - displayColumns(shownBar));
  const std::size_t shown = displayColumns(shownBar) + displayColumns(shownText);
  std::string line = "\r" + paint("36", shownBar) + std::string(shownText);
  const std::size_t blank = std::min(lastLen, width);
  if (blank > shown) line.append(blank - shown, ' ');
  lastLen = std::max(shown, blank);
  io_.write(line);
}

bool consoleProgress::Done(const std::string&) {
  const std::size_t width = room();
  const std::string full = repeat("█", 24) + " 100%  완료";
  io_.write("\r" + std::string(std::min(lastLen, width), ' ') + "\r" + paint("32", cutToColumns(full, width)) + "\n");
  return false;
}

bool consoleProgress::Fail(const std::string&) {
  io_.write("\n");
  return false;
}

// Boxes come to the front when they open but don't stay above the player's other windows.
void winUI::Info(const std::string& title, const std::string& msg) {
  messageBox(title, msg, kMbIconInformation | kMbSetForeground);
}

void winUI::Error(const std::string& title, const std::string& msg) {
  messageBox(title, msg, kMbIconError | kMbSetForeground);
}

bool winUI::Confirm(const std::string& title, const std::string& msg) {
  return messageBox(title, msg, kMbYesNo | kMbIconQuestion | kMbSetForeground) == kIdYes;
}

// In front of whatever the player was looking at: the question waits for something they do elsewhere.
bool winUI::Proceed(const std::string& title, const std::string& msg) {
  return messageBox(title, msg, kMbOkCancel | kMbIconWarning | kMbSetForeground) == kIdOk;
}

// The card window; when it can't be shown, the same choice in a dialog of the system's own controls.
Choice winUI::Choose(const std::string& title, const std::string& prompt, const std::vector<ChoiceItem>& items,
                     int def) {
  if (appLog) appLog->log("첫 화면을 띄웁니다 (후보 %d개)", items.size());
  if (!psWindowsGivenUp()) {
    const ChooseOutcome shown = psChoose(title, prompt, items, def);
    if (!shown.failed) return shown.choice;
    logPSError("첫 화면", *shown.failed);
    logSystemFallback();
  }
  if (auto own = systemChoose(title, prompt, items, def)) return *own;
  // Not even the system's window could be made: the same choice as yes/no questions, one row at a time.
  return confirmEachRow(title, items, [this](const std::string& t, const std::string& msg) { return Confirm(t, msg); });
}

// The folder window; when it can't be shown, the system's folder picker under the question's first line.
FolderAnswer winUI::AskFolder(const std::string& title, const std::string& prompt) {
  if (!psWindowsGivenUp()) {
    FolderOutcome asked = psAskFolder(title, prompt);
    if (!asked.failed) return std::move(asked.answer);
    logPSError("폴더 입력 창", *asked.failed);
    logSystemFallback();
  }
  return systemPickFolder(prompt.substr(0, prompt.find('\n')));
}

// The one box of ours that stays in front of everything: the player has just closed the window they were
// watching, and the install waits for this answer.
bool askStopInstall() {
  return messageBox("타보로 설치", "설치를 멈출까요?\n지금 멈추면 게임 폴더의 파일은 그대로 둡니다.",
                    kMbYesNo | kMbIconQuestion | kMbDefButton2 | kMbSetForeground | kMbTopmost) == kIdYes;
}

std::unique_ptr<UI> platformUI(bool batch) {
  if (batch) return std::make_unique<consoleUI>();
  return std::make_unique<winUI>();
}

}  // namespace tavoro
