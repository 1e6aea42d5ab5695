/*
 * Routes four fault signals to reportCrash on POSIX systems, and supplies the stack text and the
 * immediate exit it relies on.
 */
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "app/crash.h"

namespace tavoro {
namespace {

void onSignal(int sig) {
  const char* name = strsignal(sig);
  reportCrash(std::string("시그널 ") + std::to_string(sig) + " (" + (name ? name : "?") + ")", callStack());
}

}  // namespace

void installFaultHandlers() {
  // A stack of its own, so that a stack overflow can still be reported.
  static char altStack[64 * 1024];
  // The buffer is static because the kernel keeps using it after this function returns. The
  // registration covers the calling thread only.
  stack_t ss{};
  ss.ss_sp = altStack;
  ss.ss_size = sizeof altStack;
  sigaltstack(&ss, nullptr);
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sa.sa_flags = SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigaction(sig, &sa, nullptr);
}

std::string callStack() {
  void* frames[64];
  const int n = backtrace(frames, 64);
  std::string out;
  if (char** names = backtrace_symbols(frames, n)) {
    for (int i = 0; i < n; ++i) out += std::string(names[i]) + "\n";
    // The names share one allocation with the array, so a single free releases them all.
    std::free(names);
  }
  return out;
}

void exitNow(int code) { _exit(code); }

}  // namespace tavoro
