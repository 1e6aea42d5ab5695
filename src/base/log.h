#pragma once
// The run's plain-text log: one message per line, no time stamp or level, written straight through so the file
// is complete up to the last line even when the process ends abruptly.

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/textfmt.h"

namespace tavoro {

/// Where engine operations send their finished log lines.
using LineSink = std::function<void(const std::string& line)>;

/// The log file name, the same in every folder it may be written to.
inline constexpr const char* kLogFileName = "TavoroInstaller.log";
/// The name the previous run's log is kept under, beside the new one.
inline constexpr const char* kOldLogFileName = "TavoroInstaller.old.log";

/// The log writer of one run.
class logger {
 public:
  /// A logger writing to the first of `folders` in which the log file can be created; a log already there is
  /// first kept as the old log, replacing an older one. With none, a logger without a file. `echo`, when set,
  /// also receives every line (the console's copy).
  static logger open(const std::vector<std::string>& folders, LineSink echo = {});

  logger() = default;

  /// Writes one message, formatted as by format(), followed by a line feed.
  template <class... A>
  void log(std::string_view fmt, const A&... args) {
    line(format(fmt, args...));
  }

  /// Writes one finished message and a line feed; write errors are ignored.
  void line(const std::string& message);

  /// A sink that writes each line to this log.
  LineSink sink();

  /// The full path of the log file; "" when there is none.
  const std::string& path() const { return path_; }

  /// Closes the file when there is one; later lines only go to the echo.
  void close();

 private:
  std::unique_ptr<std::ofstream> f_;
  std::string path_;
  LineSink echo_;
};

/// The log of this run: beside the executable, else in the temporary folder, each line also given to `echo`.
logger newLogger(LineSink echo);

/// How a message to the player names the log at `logPath`: the bare file name when it is the one beside the
/// executable at `exe`, else its full path; "" when there is no log file.
std::string logPointer(const std::string& logPath, const std::string& exe);

/// The logger of this run once it is open; null before that and in preview mode.
extern logger* appLog;

}  // namespace tavoro
