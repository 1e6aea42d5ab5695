#include "app/entry.h"
#include "base/platform.h"
#include "launchers/launcher.h"
#include "ui/console.h"

int main(int argc, char** argv) {
  tavoro::setConsoleUTF8();
  tavoro::registerLaunchers();
  return tavoro::entryPoint(tavoro::commandLineArgs(argc, argv));
}
