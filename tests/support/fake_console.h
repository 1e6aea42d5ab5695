#pragma once
// A console for the console front end's tests: scripted input lines, everything written kept in `out`.
// Past the script, input has ended. `width` and `colour` stand for the console's line width (0: not a console)
// and whether it shows colour sequences as colours.

#include <deque>
#include <string>

#include "ui/ui.h"

namespace tavoro::test {

class FakeConsole : public ConsoleIO {
 public:
  explicit FakeConsole(std::deque<std::string> lines = {}) : lines_(std::move(lines)) {}
  void write(const std::string& text) override { out += text; }
  std::string readLine() override {
    if (lines_.empty()) return "";
    std::string line = lines_.front();
    lines_.pop_front();
    return line;
  }
  std::size_t columns() override { return width; }
  bool colours() override { return colour; }
  std::string out;
  std::size_t width = 0;
  bool colour = true;

 private:
  std::deque<std::string> lines_;
};

}  // namespace tavoro::test
