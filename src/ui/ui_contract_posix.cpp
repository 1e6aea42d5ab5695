// Stand-ins for the system's own dialogs on systems without them: a box goes to standard error, and a question
// takes its answer from standard input. The windows that only report show nothing.

#include "base/strutil.h"
#include "ui/chooser_window.h"
#include "ui/console.h"
#include "ui/ui_contract.h"

namespace tavoro {

int messageBox(const std::string& title, const std::string& text, unsigned flags) {
  writeStderr("[" + title + "]\n" + text + "\n");
  const unsigned buttons = flags & 0xF;
  if (buttons != kMbYesNo && buttons != kMbOkCancel) return kIdOk;
  writeStderr("(y/n) ");
  const std::string answer = readStdinLine();
  const bool first = answer == "y" || answer == "Y";
  if (buttons == kMbOkCancel) return first ? kIdOk : kIdCancel;
  return first ? kIdYes : kIdNo;
}

void bringProcessToFront(unsigned long) {}

std::optional<Choice> systemChoose(const std::string& title, const std::string&, const std::vector<ChoiceItem>& items,
                                   int) {
  return confirmEachRow(title, items, [](const std::string& t, const std::string& msg) {
    return messageBox(t, msg, kMbYesNo | kMbIconQuestion | kMbSetForeground) == kIdYes;
  });
}

FolderAnswer systemPickFolder(const std::string& title) {
  writeStderr("[" + title + "]\n(folder) ");
  std::string folder = trim(readStdinLine());
  if (folder.empty()) return {};
  return {std::move(folder), true};
}

std::unique_ptr<ProgressUI> systemProgress() { return nullptr; }

std::unique_ptr<WaitWindow> openWaitWindow(std::function<void()>) { return nullptr; }

}  // namespace tavoro
