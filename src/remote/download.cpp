#include "remote/download.h"

#include <charconv>

#include "base/exclusive_file.h"
#include "base/paths.h"
#include "base/temp_names.h"
#include "base/textfmt.h"
#include "remote/httpx.h"
#include "remote/net_cause.h"
#include "remote/retry.h"

namespace tavoro {
namespace {

// "bytes FIRST-LAST/TOTAL" of a 206 answer; none for any other form (an unknown total "*" included).
struct byteRange {
  std::uint64_t first = 0, last = 0, total = 0;
};

std::optional<byteRange> parseContentRange(std::string_view text) {
  if (!text.starts_with("bytes ")) return std::nullopt;
  text.remove_prefix(6);
  byteRange r;
  const char* p = text.data();
  const char* end = text.data() + text.size();
  const auto number = [&](std::uint64_t& out, char after) {
    auto [next, ec] = std::from_chars(p, end, out);
    if (ec != std::errc() || (after && (next == end || *next != after))) return false;
    p = after ? next + 1 : next;
    return true;
  };
  if (!number(r.first, '-') || !number(r.last, '/') || !number(r.total, 0) || p != end) return std::nullopt;
  if (r.first > r.last || r.last >= r.total) return std::nullopt;
  return r;
}

// The state of one file's download across its attempts and addresses.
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
  std::string misfit(const HttpHead& head, const HttpRequest& request) const;
  Result<void> take(const HttpHead& head, std::string_view bytes, bool& first, const HttpRequest& request);
  std::optional<std::uint64_t> expectedSize() const { return job_.size ? job_.size : rangeTotal_; }
  std::optional<downloadFailure> fetchFrom(const std::string& url);
  downloadFailure fail(const std::string& problem, std::string cause);

  const downloadJob& job_;
  const transferHooks& hooks_;
  ExclusiveFile file_;
  std::unique_ptr<Hasher> hasher_;
  std::string validator_;                    // what a resume must match: the first answer's ETag or Last-Modified
  std::optional<std::uint64_t> total_;       // the whole file's length as the first answer gave it
  std::optional<std::uint64_t> rangeTotal_;  // the total of a partial answer that was taken
  std::string misfit_;                       // why the last answer could not be taken as the resume it claimed
  bool freshStartUsed_ = false;
  bool sizeReported_ = false;
};

// Back to zero bytes, a fresh digest over what comes next, and no resume of what was dropped.
Result<void> partDownload::restart() {
  const auto had = static_cast<std::int64_t>(file_.size());
  if (auto emptied = file_.truncate(); !emptied) return emptied;
  if (auto fresh = job_.hash.newHasher()) hasher_ = std::move(fresh.value());
  if (hooks_.received && had > 0) hooks_.received(-had);
  validator_.clear();
  total_.reset();
  rangeTotal_.reset();
  return {};
}

// Why a 206 answer does not continue the file where `request` asked, or "" when it does: it must start at the
// asked offset (at zero, and cover everything, when no range was asked), run to the last byte, name the total
// the first answer gave, and carry the validator the range was made conditional on.
std::string partDownload::misfit(const HttpHead& head, const HttpRequest& request) const {
  const auto range = parseContentRange(head.contentRange);
  if (!range) return format("206 with Content-Range %q", head.contentRange);
  if (range->first != request.rangeFrom || range->last + 1 != range->total ||
      (total_ && range->total != *total_) || (job_.size && range->total != *job_.size))
    return format("206 with Content-Range %q for a range from %d", head.contentRange, request.rangeFrom);
  if (request.rangeFrom > 0 && head.etag != request.ifRange && head.lastModified != request.ifRange)
    return format("206 for another version of the file (If-Range %s)", request.ifRange);
  return "";
}

Result<void> partDownload::take(const HttpHead& head, std::string_view bytes, bool& first,
                                const HttpRequest& request) {
  if (first) {
    first = false;
    if (head.status == 206) {
      misfit_ = misfit(head, request);
      if (!misfit_.empty()) return Error(misfit_);
      rangeTotal_ = parseContentRange(head.contentRange)->total;
      if (request.rangeFrom == 0) validator_ = head.etag.empty() ? head.lastModified : head.etag;
    } else {
      // A full answer to a range request starts the file again.
      if (request.rangeFrom > 0)
        if (auto again = restart(); !again) return again;
      validator_ = head.acceptRanges ? (head.etag.empty() ? head.lastModified : head.etag) : "";
      total_ = head.contentLength;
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

std::optional<downloadFailure> partDownload::fetchFrom(const std::string& url) {
  bool digestRetried = false;
  for (int retry = 0;;) {
    HttpRequest request{url, std::nullopt, 0, {}, hooks_.cancelled};
    if (file_.size() > 0) {
      if (!validator_.empty()) {
        request.rangeFrom = file_.size();
        request.ifRange = validator_;
      } else if (auto again = restart(); !again) {
        return fail(again.error().text(), again.error().text());
      }
    }
    bool first = true;
    misfit_.clear();
    const auto sink = [&](const HttpHead& head, std::string_view bytes) { return take(head, bytes, first, request); };
    const HttpExchange got = transportStream(request, sink);
    if (cancelled()) return downloadFailure{"", false, true};
    const bool answered = got.failure == NetFailure::none;
    if (answered && got.head.status == 206 && first) misfit_ = misfit(got.head, request);  // a 206 without a body
    if (answered && got.head.status == 416 && request.rangeFrom > 0)
      misfit_ = format("HTTP 416 for a range from %d", request.rangeFrom);

    std::string problem, cause;
    bool mayPass = false;
    if (!misfit_.empty()) {
      problem = format("%s (%s)", misfit_, url);
      // What the server claims about a resume is not trusted: the part goes, and the file comes again whole,
      // once, without counting as a try. A server that keeps answering so is one whose answers can't be read.
      if (!freshStartUsed_) {
        freshStartUsed_ = true;
        note(format("  처음부터 %s: %s", job_.label, problem));
        if (auto again = restart(); !again) return fail(again.error().text(), again.error().text());
        continue;
      }
      cause = failureCause(NetFailure::unreadable);
      mayPass = true;
    } else if (got.failure == NetFailure::sink) {
      return fail(got.failureText, got.failureText);
    } else if (!answered) {
      problem = format("%s (%s)", got.failureText, url);
      cause = failureCause(got.failure);
      mayPass = retryableFailure(got.failure);
    } else if (got.head.status == 200 || got.head.status == 206) {
      // An answer that ends short of the file's length is a cut, whatever the connection made of it.
      if (const auto want = expectedSize(); want && file_.size() < *want) {
        problem = format("연결이 끊겼습니다 (%d / %d바이트) (%s)", file_.size(), *want, url);
        cause = failureCause(NetFailure::dropped);
        mayPass = true;
      } else {
        const std::string sum = hasher_ ? hasher_->finishHex() : "";
        hasher_.reset();
        if (job_.hash.empty() || sameDigest(sum, job_.hash.Want)) return std::nullopt;
        note(format("  손상     %s (검증값 기대 %s / 실제 %s)", job_.label, job_.hash.Want, sum));
        if (digestRetried) return downloadFailure{kDamagedFileText, true};
        digestRetried = true;
        note(format("  다시 시도 %s (%d/%d): %v", job_.label, 1, 1, "내려받은 파일이 손상되었습니다"));
        if (auto again = restart(); !again) return fail(again.error().text(), again.error().text());
        continue;
      }
    } else {
      problem = format("HTTP %d (%s)", got.head.status, url);
      cause = statusCause(got.head.status);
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
    if (cancelled()) return downloadFailure{"", false, true};
  }
}

// The file has failed for good when its last address has; each address before starts it again from zero.
std::optional<downloadFailure> partDownload::run() {
  const std::vector<std::string> addresses = job_.addresses();
  std::optional<downloadFailure> failed;
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    if (failed) {
      note(format("  다른 주소 %s (%d/%d)", job_.label, i, addresses.size() - 1));
      if (auto again = restart(); !again) return fail(again.error().text(), again.error().text());
      freshStartUsed_ = false;
    }
    failed = fetchFrom(addresses[i]);
    if (!failed || failed->cancelled) return failed;
  }
  return failed;
}

}  // namespace

std::vector<std::string> downloadJob::addresses() const {
  std::vector<std::string> all{url};
  all.insert(all.end(), mirrors.begin(), mirrors.end());
  return all;
}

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

Result<void> downloadTo(const std::string& url, const std::string& dest, const Hash& h, const LineSink& note,
                        const std::vector<std::string>& mirrors) {
  if (auto made = createDirs(parentDir(dest)); !made) return made;
  const std::string part = runTempPath(dest, ".part");
  transferHooks hooks;
  hooks.note = note;
  if (auto failed = downloadToPart({url, dest, h, std::nullopt, mirrors}, part, hooks)) return Error(failed->cause);
  if (auto placed = replaceFile(part, dest); !placed) {
    removeQuietly(part);
    return placed;
  }
  return {};
}

}  // namespace tavoro
