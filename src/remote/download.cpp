#include "remote/download.h"

#include "base/exclusive_file.h"
#include "base/paths.h"
#include "base/temp_names.h"
#include "base/textfmt.h"
#include "remote/httpx.h"
#include "remote/retry.h"

namespace tavoro {
namespace {

std::string causeOfStatus(int status) {
  if (status == 404) return "서버에 파일이 없습니다 (HTTP 404)";
  return format("서버 오류 (HTTP %d)", status);
}

std::string causeOfFailure(NetFailure failure) {
  if (failure == NetFailure::stall || failure == NetFailure::timeLimit) return "응답이 없습니다";
  return "연결이 끊겼습니다";
}

// The state of one file's download across its attempts.
class partDownload {
 public:
  partDownload(const downloadJob& job, ExclusiveFile file, std::unique_ptr<Hasher> hasher, const transferHooks& hooks)
      : job_(job), hooks_(hooks), file_(std::move(file)), hasher_(std::move(hasher)) {}

  std::optional<downloadFailure> run();
  ExclusiveFile& file() { return file_; }

 private:
  void note(const std::string& line) const {
    if (hooks_.note) hooks_.note(line);
  }
  bool cancelled() const { return hooks_.cancelled && hooks_.cancelled(); }
  Result<void> restart();
  Result<void> take(const HttpHead& head, std::string_view bytes, bool& first, std::uint64_t rangeFrom);
  downloadFailure fail(const std::string& problem, std::string cause);

  const downloadJob& job_;
  const transferHooks& hooks_;
  ExclusiveFile file_;
  std::unique_ptr<Hasher> hasher_;
  std::string validator_;  // what a resume must match: the first answer's ETag or Last-Modified
  bool sizeReported_ = false;
};

// Back to zero bytes, and a fresh digest over what comes next.
Result<void> partDownload::restart() {
  const auto had = static_cast<std::int64_t>(file_.size());
  if (auto emptied = file_.truncate(); !emptied) return emptied;
  if (auto fresh = job_.hash.newHasher()) hasher_ = std::move(fresh.value());
  if (hooks_.received && had > 0) hooks_.received(-had);
  return {};
}

Result<void> partDownload::take(const HttpHead& head, std::string_view bytes, bool& first, std::uint64_t rangeFrom) {
  if (first) {
    first = false;
    if (head.status == 200) {
      // A full answer to a range request starts the file again.
      if (rangeFrom > 0)
        if (auto again = restart(); !again) return again;
      validator_ = head.acceptRanges ? (head.etag.empty() ? head.lastModified : head.etag) : "";
      if (!job_.size && head.contentLength && !sizeReported_ && hooks_.sized) {
        sizeReported_ = true;
        hooks_.sized(*head.contentLength);
      }
    }
  }
  if (cancelled()) return Error("취소됨");
  const std::uint64_t limit = job_.size.value_or(kFileBodyLimit);
  if (file_.size() + bytes.size() > limit)
    return Error(format("파일이 예상보다 큽니다 (%d바이트 초과)", limit));
  if (auto written = file_.write(bytes); !written) return written;
  if (hasher_) hasher_->update(bytes.data(), bytes.size());
  if (hooks_.received) hooks_.received(static_cast<std::int64_t>(bytes.size()));
  return {};
}

downloadFailure partDownload::fail(const std::string& problem, std::string cause) {
  note(format("  실패     %s: %s", job_.label, problem));
  return downloadFailure{std::move(cause)};
}

std::optional<downloadFailure> partDownload::run() {
  bool digestRetried = false;
  for (int retry = 0;;) {
    HttpRequest request{job_.url, std::nullopt, 0, {}};
    if (file_.size() > 0) {
      if (!validator_.empty()) {
        request.rangeFrom = file_.size();
        request.ifRange = validator_;
      } else if (auto again = restart(); !again) {
        return fail(again.error().text(), again.error().text());
      }
    }
    bool first = true;
    const auto sink = [&](const HttpHead& head, std::string_view bytes) {
      return take(head, bytes, first, request.rangeFrom);
    };
    const HttpExchange got = transportStream(request, sink);
    if (cancelled()) return downloadFailure{"", false, true};
    std::string problem, cause;
    bool mayPass = false;
    if (got.failure == NetFailure::sink) return fail(got.failureText, got.failureText);
    if (got.failure != NetFailure::none) {
      problem = format("%s (%s)", got.failureText, job_.url);
      cause = causeOfFailure(got.failure);
      mayPass = retryableFailure(got.failure);
    } else if (got.head.status == 200 || got.head.status == 206) {
      const std::string sum = hasher_ ? hasher_->finishHex() : "";
      hasher_.reset();
      if (job_.hash.empty() || sameDigest(sum, job_.hash.Want)) return std::nullopt;
      note(format("  손상     %s (검증값 기대 %s / 실제 %s)", job_.label, job_.hash.Want, sum));
      if (digestRetried) return downloadFailure{kDamagedFileText, true};
      digestRetried = true;
      note(format("  다시 시도 %s (%d/%d): %v", job_.label, 1, 1, "내려받은 파일이 손상되었습니다"));
      if (auto again = restart(); !again) return fail(again.error().text(), again.error().text());
      continue;
    } else {
      problem = format("HTTP %d (%s)", got.head.status, job_.url);
      cause = causeOfStatus(got.head.status);
      mayPass = retryableStatus(got.head.status);
    }
    if (!mayPass || retry == kMoreTries) {
      downloadFailure failed = fail(problem, cause);
      failed.status = got.head.status;
      return failed;
    }
    ++retry;
    note(format("  다시 시도 %s (%d/%d): %v", job_.label, retry, kMoreTries, problem));
    waitBeforeRetry(retryDelay(retry, got.head), [this] { return cancelled(); });
  }
}

}  // namespace

std::optional<downloadFailure> downloadToPart(const downloadJob& job, const std::string& partPath,
                                              const transferHooks& hooks) {
  std::unique_ptr<Hasher> hasher;
  if (!job.hash.empty()) {
    auto made = job.hash.newHasher();
    if (!made) return downloadFailure{made.error().text()};
    hasher = std::move(made.value());
  }
  auto file = ExclusiveFile::create(partPath);
  if (!file) return downloadFailure{file.error().text()};
  partDownload download(job, std::move(file.value()), std::move(hasher), hooks);
  auto failed = download.run();
  auto closed = download.file().close();
  if (!failed && !closed) failed = downloadFailure{closed.error().text()};
  if (failed) removeQuietly(partPath);
  return failed;
}

Result<void> downloadTo(const std::string& url, const std::string& dest, const Hash& h, const LineSink& note) {
  if (auto made = createDirs(parentDir(dest)); !made) return made;
  const std::string part = runTempPath(dest, ".part");
  transferHooks hooks;
  hooks.note = note;
  if (auto failed = downloadToPart({url, dest, h, std::nullopt}, part, hooks)) return Error(failed->cause);
  if (auto placed = replaceFile(part, dest); !placed) {
    removeQuietly(part);
    return placed;
  }
  return {};
}

}  // namespace tavoro
