#pragma once
// Whether a program runs, from the system's process list.

#include <string>
#include <vector>

namespace tavoro {

/// True when a running process's program file is one of `names` (letter case ignored); false when the list
/// can't be read, and always outside Windows, where none of the programs asked about exists.
bool programRunning(const std::vector<std::string>& names);

}  // namespace tavoro
