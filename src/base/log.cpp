#include "base/log.h"

#include <filesystem>

#include "base/paths.h"
#include "base/platform.h"

namespace tavoro {

logger* appLog = nullptr;

namespace {

// A failed install's log must survive the next run (even a -list) for the player to send it; only a file is
// moved, so a folder that happens to carry the log's name stays where it is.
void keepPreviousLog(const std::string& folder, const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(fsPath(path), ec))
    (void)replaceFile(path, joinPath({folder, kOldLogFileName}));  // without it the new log still starts
}

}  // namespace

logger logger::open(const std::vector<std::string>& folders, LineSink echo) {
  logger lg;
  lg.echo_ = std::move(echo);
  for (const auto& folder : folders) {
    const std::string path = joinPath({folder, kLogFileName});
    keepPreviousLog(folder, path);
    auto f = std::make_unique<std::ofstream>(fsPath(path), std::ios::binary | std::ios::trunc);
    if (*f) {
      lg.f_ = std::move(f);
      lg.path_ = path;
      break;
    }
  }
  return lg;
}

void logger::line(const std::string& message) {
  if (f_) {
    *f_ << message << '\n';
    f_->flush();  // straight to the file: a later crash must not lose buffered lines
  }
  if (echo_) echo_(message);
}

LineSink logger::sink() {
  return [this](const std::string& message) { line(message); };
}

void logger::close() {
  if (f_) f_->close();
  f_.reset();
}

logger newLogger(LineSink echo) {
  std::vector<std::string> folders;
  if (const std::string exe = exePath(); !exe.empty()) folders.push_back(parentDir(exe));
  folders.push_back(tempDir());
  return logger::open(folders, std::move(echo));
}

std::string logPointer(const std::string& logPath, const std::string& exe) {
  if (!exe.empty() && logPath == joinPath({parentDir(exe), kLogFileName})) return kLogFileName;
  return logPath;
}

}  // namespace tavoro
