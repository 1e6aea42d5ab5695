/*
 * Hands the arguments to runPack and exits with its result.
 */
#include "base/platform.h"
#include "pack/pack_cli.h"

int main(int argc, char** argv) { return tavoro::runPack(tavoro::commandLineArgs(argc, argv)); }
