#include "ui/file_progress.h"

#include <algorithm>
#include <cstdio>

namespace tavoro {
namespace {

std::string megabytes(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

}  // namespace

std::string receivingText(std::uint64_t received, std::uint64_t total) {
  return "받는 중 " + megabytes(received) + " / " + megabytes(total);
}

fileStepProgress::fileStepProgress(ProgressUI& progress, logger& lg, std::size_t lineTotal)
    : progress_(progress), lg_(lg), lineTotal_(std::max<std::size_t>(lineTotal, 1)) {}

// Removal and warning lines count too, hence the cap.
LineSink fileStepProgress::lines() {
  return [this](const std::string& line) {
    std::lock_guard lock(mu_);
    lg_.line(line);
    ++linesDone_;
    const int percent = static_cast<int>(std::min<std::size_t>(80 + linesDone_ * 12 / lineTotal_, 92));
    progress_.Step(percent, kFileStepTitle, line);
  };
}

transferWatch fileStepProgress::watch() {
  transferWatch w;
  w.notes = [this](const std::string& line) {
    std::lock_guard lock(mu_);
    lg_.line(line);
  };
  w.bytes = [this](std::uint64_t received, std::uint64_t total) {
    std::lock_guard lock(mu_);
    const auto now = std::chrono::steady_clock::now();
    if (now - lastByteStep_ < kByteStepInterval || total == 0) return;
    lastByteStep_ = now;
    progress_.Step(static_cast<int>(30 + received * 50 / total), kFileStepTitle, receivingText(received, total));
  };
  return w;
}

}  // namespace tavoro
