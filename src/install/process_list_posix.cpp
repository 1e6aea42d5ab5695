// The programs asked about are Windows launchers; no system without Windows runs them.

#include "install/process_list.h"

namespace tavoro {

bool programRunning(const std::vector<std::string>&) { return false; }

}  // namespace tavoro
