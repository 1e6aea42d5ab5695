#pragma once
// A chooser row for tests: a title, a second line and whether it can be installed.

#include <string>

#include "ui/ui.h"

namespace tavoro::test {

inline ChoiceItem row(std::string title, std::string sub, bool disabled = false) {
  ChoiceItem it;
  it.Title = std::move(title);
  it.Sub = std::move(sub);
  it.Disabled = disabled;
  return it;
}

}  // namespace tavoro::test
