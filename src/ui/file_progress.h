#pragma once
// The progress display during the file step: the download phase moves the bar from 30 % to 80 % by bytes,
// the placement phase from 80 % to 92 % by its lines.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "base/log.h"
#include "remote/fetch_batch.h"
#include "ui/ui.h"

namespace tavoro {

/// The title of every step of the file step.
inline constexpr const char* kFileStepTitle = "필요한 파일을 설치하고 있습니다";
/// The shortest time between two byte steps: at most 4 a second.
inline constexpr std::chrono::milliseconds kByteStepInterval{250};

/// "받는 중 1.5 MB / 20.0 MB": bytes in MB (1024 × 1024) with one decimal.
std::string receivingText(std::uint64_t received, std::uint64_t total);

/// Feeds one file step's lines and bytes to the log and the display; log and display are used by one thread
/// at a time.
class fileStepProgress {
 public:
  /// `lineTotal` is the length of the manifest's file list (1 when it is empty).
  fileStepProgress(ProgressUI& progress, logger& lg, std::size_t lineTotal);
  fileStepProgress(const fileStepProgress&) = delete;
  fileStepProgress& operator=(const fileStepProgress&) = delete;

  /// The file step's lines: each is logged and steps the bar to 80 + done × 12 / total, at most 92, as detail.
  LineSink lines();
  /// The download phase: its notes are logged, its bytes step the bar from 30 % towards 80 %.
  transferWatch watch();

 private:
  ProgressUI& progress_;
  logger& lg_;
  std::size_t lineTotal_;
  std::size_t linesDone_ = 0;
  std::mutex mu_;
  std::chrono::steady_clock::time_point lastByteStep_{};
};

}  // namespace tavoro
