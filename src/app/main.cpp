#include "ui/console.h"
#include "app/entry.h"
#include "launchers/launcher.h"
#include "base/platform.h"

int main(int argc, char** argv) {
  tavoro::setConsoleUTF8();
  tavoro::registerLaunchers();
  return tavoro::entryPoint(tavoro::commandLineArgs(argc, argv));
}
