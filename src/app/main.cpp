#include "console.h"
#include "entry.h"
#include "launcher.h"
#include "platform.h"

int main(int argc, char** argv) {
  tavoro::setConsoleUTF8();
  tavoro::registerLaunchers();
  return tavoro::entryPoint(tavoro::commandLineArgs(argc, argv));
}
