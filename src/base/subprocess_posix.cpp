#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include "base/paths.h"
#include "base/subprocess.h"

extern char** environ;

namespace tavoro {
namespace {

std::string errnoText(int code) { return systemErrorText(std::error_code(code, std::generic_category())); }

// Owns one file descriptor.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) reset(std::exchange(o.fd_, -1));
    return *this;
  }
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read, write;
};

Result<Pipe> makePipe() {
  int fds[2];
  // Close-on-exec on both ends: the child gets only the copies that dup2 puts on 1 and 2.
  if (pipe2(fds, O_CLOEXEC) != 0) return Error("pipe: " + errnoText(errno));
  return Pipe{Fd(fds[0]), Fd(fds[1])};
}

// Reads a pipe until every writer has closed it, or, once `ended` is readable (the child has exited), until
// nothing more is waiting in it: a grandchild that inherited the write end may hold it open for much longer,
// and all the child wrote is in the pipe by the time it has exited.
std::thread drain(Fd fd, int ended, std::string& into) {
  return std::thread([fd = std::move(fd), ended, &into] {
    char buf[8192];
    bool childGone = false;
    for (;;) {
      pollfd watched[2] = {{fd.get(), POLLIN, 0}, {ended, POLLIN, 0}};
      const int ready = ::poll(watched, childGone ? 1 : 2, childGone ? 0 : -1);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0 || (ready == 0 && childGone)) return;
      if (!childGone && (watched[1].revents & POLLIN)) {
        childGone = true;
        continue;  // look at the output once more without waiting
      }
      if (watched[0].revents == 0) continue;
      const ssize_t n = ::read(fd.get(), buf, sizeof buf);
      if (n > 0)
        into.append(buf, static_cast<std::size_t>(n));
      else if (n == 0 || errno != EINTR)
        return;
    }
  });
}

// The owners of posix_spawn's attribute objects.
struct SpawnActions {
  posix_spawn_file_actions_t a;
  SpawnActions() { posix_spawn_file_actions_init(&a); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&a); }
};

int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

struct Process::Impl {
  pid_t pid = -1;
  // The process id stays the child's until it is reaped: kill() and the reaping both hold `reaping`, so a kill
  // never reaches a process that got the id afterwards.
  std::mutex reaping;
  std::atomic<bool> reaped{false};
  Finished result;
  Pipe ended;  // written once the child has exited, so the readers stop waiting for its output pipes to close
  std::thread outReader, errReader;

  ~Impl() {
    if (!reaped) {
      ::kill(pid, SIGKILL);
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
    joinReaders();
  }

  void joinReaders() {
    if (ended.write.get() >= 0) {
      const char gone = 1;
      while (::write(ended.write.get(), &gone, 1) < 0 && errno == EINTR) {
      }
    }
    if (outReader.joinable()) outReader.join();
    if (errReader.joinable()) errReader.join();
  }
};

Process::Process(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Process::Process(Process&&) noexcept = default;
Process& Process::operator=(Process&&) noexcept = default;
Process::~Process() = default;

Result<Process> Process::start(const Command& command) {
  auto out = makePipe();
  if (!out) return out.error();
  auto err = makePipe();
  if (!err) return err.error();
  auto ended = makePipe();
  if (!ended) return ended.error();

  SpawnActions actions;
  posix_spawn_file_actions_addopen(&actions.a, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions.a, out.value().write.get(), 1);
  posix_spawn_file_actions_adddup2(&actions.a, err.value().write.get(), 2);

  std::vector<std::string> argText{command.program};
  argText.insert(argText.end(), command.args.begin(), command.args.end());
  std::vector<char*> argv;
  for (auto& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envText;
  for (const auto& [name, value] : childEnvironment(currentEnvironment(), command.env))
    envText.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  auto impl = std::make_unique<Impl>();
  // glibc's posix_spawn reports a failed exec (a missing program) as its own result.
  const int rc = posix_spawn(&impl->pid, command.program.c_str(), &actions.a, nullptr, argv.data(), envp.data());
  if (rc != 0) {
    impl->reaped = true;
    return Error("posix_spawn " + command.program + ": " + errnoText(rc));
  }
  // The parent's copies of the write ends must go, or the readers would never see the end of the output.
  out.value().write.reset();
  err.value().write.reset();
  impl->ended = std::move(ended.value());
  impl->outReader = drain(std::move(out.value().read), impl->ended.read.get(), impl->result.out);
  impl->errReader = drain(std::move(err.value().read), impl->ended.read.get(), impl->result.err);
  return Process(std::move(impl));
}

Result<Finished> Process::wait(std::optional<std::chrono::milliseconds> limit) {
  Impl& p = *impl_;
  // The end is waited for without reaping (WNOWAIT), so the id stays taken until the reaping under `reaping`.
  const auto exited = [&p](int flags) -> Result<bool> {
    for (;;) {
      siginfo_t info{};
      if (waitid(P_PID, static_cast<id_t>(p.pid), &info, WEXITED | WNOWAIT | flags) == 0) return info.si_pid != 0;
      if (errno != EINTR) return Error("waitid: " + errnoText(errno));
    }
  };
  if (limit) {
    // waitid has no time limit of its own: poll it, then kill.
    const auto deadline = std::chrono::steady_clock::now() + *limit;
    Result<bool> gone = false;
    while ((gone = exited(WNOHANG)) && !gone.value() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!gone) return gone.error();
    if (!gone.value()) {
      kill();
      p.result.timedOut = true;
    }
  }
  if (auto gone = exited(0); !gone) return gone.error();
  int status = 0;
  {
    std::lock_guard lock(p.reaping);
    while (waitpid(p.pid, &status, 0) < 0)
      if (errno != EINTR) return Error("waitpid: " + errnoText(errno));
    p.reaped = true;
  }
  p.joinReaders();
  p.result.exitCode = exitCodeOf(status);
  return std::move(p.result);
}

void Process::kill() {
  std::lock_guard lock(impl_->reaping);
  if (!impl_->reaped) ::kill(impl_->pid, SIGKILL);
}

std::vector<std::pair<std::string, std::string>> currentEnvironment() {
  std::vector<std::pair<std::string, std::string>> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry(*e);
    const std::size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    env.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
  }
  return env;
}

}  // namespace tavoro
