#include "log.h"

#include "console.h"
#include "paths.h"
#include "platform.h"

namespace tavoro {

logger* appLog = nullptr;

logger logger::open(const std::vector<std::string>& folders, bool echo) {
  logger lg;
  lg.echo_ = echo;
  for (const auto& folder : folders) {
    const std::string path = joinPath({folder, kLogFileName});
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
  if (echo_) writeStdout(message + "\n");
}

LineSink logger::sink() {
  return [this](const std::string& message) { line(message); };
}

void logger::close() {
  if (f_) f_->close();
  f_.reset();
}

logger newLogger() {
  std::vector<std::string> folders;
  if (const std::string exe = exePath(); !exe.empty()) folders.push_back(parentDir(exe));
  folders.push_back(tempDir());
  return logger::open(folders, hasConsole());
}

}  // namespace tavoro
