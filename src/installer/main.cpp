#include "console.h"
#include "entry.h"
#include "platform.h"

int main(int argc, char** argv) {
  tavoro::setConsoleUTF8();
  return tavoro::entryPoint(tavoro::commandLineArgs(argc, argv));
}
