// Stand-in for the message boxes on systems without them: the box goes to standard error, and a yes/no box
// takes its answer from standard input.

#include "console.h"
#include "ui_contract.h"

namespace tavoro {

int messageBox(const std::string& title, const std::string& text, unsigned flags) {
  writeStderr("[" + title + "]\n" + text + "\n");
  if ((flags & 0xF) != kMbYesNo) return kIdOk;
  writeStderr("(y/n) ");
  const std::string answer = readStdinLine();
  return answer == "y" || answer == "Y" ? kIdYes : kIdNo;
}

}  // namespace tavoro
