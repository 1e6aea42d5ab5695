#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "remote/work_pool.h"

namespace tavoro {
namespace {

// From here on every new thread of this process is refused with EAGAIN, as a system out of threads refuses it:
// clone3 and clone fail, everything else goes on. Unprivileged, so it holds for root too.
bool refuseNewThreads() {
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  sock_filter program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone3, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
  };
  sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
  return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// The pool in a process that can't start a thread: every task runs, each once, on the calling thread. 0 when so;
// 3 when the refusal could not be set, 4 when a thread started all the same, 1 when a task was lost or moved.
int poolWithoutThreads() {
  if (!refuseNewThreads()) return 3;
  try {
    std::thread probe([] {});
    probe.join();
    return 4;
  } catch (const std::system_error&) {
  }
  setTransferWorkers(6);
  std::vector<std::thread::id> ranOn(20);
  std::vector<int> runs(ranOn.size());
  forEachParallel(ranOn.size(), [&](std::size_t i) {
    ranOn[i] = std::this_thread::get_id();
    ++runs[i];
  });
  for (std::size_t i = 0; i < ranOn.size(); ++i)
    if (runs[i] != 1 || ranOn[i] != std::this_thread::get_id()) return 1;
  return 0;
}

// A pool that can't start a single thread does the work itself instead of ending the program. The refusal is
// set in a child process, which answers with its exit code.
TEST(WorkPool, RunsEveryTaskOnTheCallerWhenNoThreadCanStart) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "ThreadSanitizer's runtime does not survive a fork of a process with threads";
#endif
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(poolWithoutThreads());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no refusal, 4: a thread started, 1: a task lost or moved";
}

}  // namespace
}  // namespace tavoro
