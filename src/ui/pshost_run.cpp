// The shown-flag watchdog of runPSWindow: a background thread waits for the window process, the caller's thread
// polls the flag file until it appears or the deadline passes.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "base/paths.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "ui/pshost.h"
#include "ui/window_handover.h"

namespace tavoro {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kTick{300};

// Hands the waiter's one result to the caller's thread.
class ResultSlot {
 public:
  void put(Result<Finished> r) {
    {
      std::lock_guard lock(m_);
      value_.emplace(std::move(r));
    }
    cv_.notify_one();
  }
  // The result once it came, waiting at most `limit`.
  std::optional<Result<Finished>> takeFor(Clock::duration limit) {
    std::unique_lock lock(m_);
    cv_.wait_for(lock, limit, [&] { return value_.has_value(); });
    return std::exchange(value_, std::nullopt);
  }
  Result<Finished> take() {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return value_.has_value(); });
    return *std::exchange(value_, std::nullopt);
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::optional<Result<Finished>> value_;
};

// The run's answer once the process ended by itself.
PSRun ended(Result<Finished> r) {
  if (!r) return {"", PSError{r.error(), ""}};
  Finished& f = r.value();
  if (f.exitCode == 0) return {std::move(f.out), std::nullopt};
  return {std::move(f.out), PSError{Error(format("PowerShell 종료 코드 %d", f.exitCode)), trim(f.err)}};
}

PSRun notShown(const Result<Finished>& r) {
  const std::string err = r ? trim(r.value().err) : "";
  if (err.empty()) return {"", PSError{errWindowNotShown, "", true}};
  return {"", PSError{Error(format("%w · PowerShell 오류 출력: %s", errWindowNotShown, err)), "", true}};
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(fsPath(path), ec);
}

}  // namespace

const Error errWindowNotShown(format("창이 %d초 안에 화면에 뜨지 않았습니다 (보안 프로그램 차단 의심)",
                                     std::chrono::duration_cast<std::chrono::seconds>(kWindowShownTimeout).count()));

const Error errWindowEndedUnseen("창이 화면에 뜨지 않은 채 끝났습니다");

PSRun runPS(const Command& command) { return ended(runProcess(command)); }

PSRun runPSWindow(const Command& command, std::chrono::milliseconds shownTimeout) {
  auto flag = createTempFile("tavoro-shown-*.flag");
  if (!flag) return runPS(command);  // no flag to watch: run without watchdog
  // Only the unique name is wanted: the window creates the file itself when it shows. The name is deleted again
  // on every way out, whether the window wrote it or not.
  const std::string shown = flag.value();
  const RemoveOnExit cleanup{{shown}};
  removeQuietly(shown);

  Command watched = command;
  watched.env = childEnvironment(watched.env, {{"TAVORO_SHOWN", shown}});
  auto started = Process::start(watched);
  if (!started) return {"", PSError{started.error(), "", true}};
  Process& process = started.value();

  ResultSlot slot;
  std::thread waiter([&] { slot.put(process.wait()); });
  const Clock::time_point deadline = Clock::now() + shownTimeout;
  bool armed = true;
  for (;;) {
    const Clock::duration pause = armed ? std::min<Clock::duration>(kTick, deadline - Clock::now()) : kTick;
    if (auto r = slot.takeFor(std::max<Clock::duration>(pause, Clock::duration::zero()))) {
      waiter.join();
      PSRun run = ended(std::move(*r));
      // A PowerShell that ends well without ever showing its window (a stub, or a script stopped before its
      // form) gave no answer from the player: that is a failed window, not a cancel.
      if (!run.failed && armed && !fileExists(shown)) return {"", PSError{errWindowEndedUnseen, "", true}};
      return run;
    }
    if (!armed) continue;
    if (fileExists(shown)) {
      armed = false;  // shown: from now on the player decides when the window closes
      releaseHeldWindow();
    } else if (Clock::now() >= deadline) {
      process.kill();
      Result<Finished> r = slot.take();
      waiter.join();
      return notShown(r);
    }
  }
}

}  // namespace tavoro
