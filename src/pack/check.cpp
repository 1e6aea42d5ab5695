/*
 * Runs a manifest through the steps of an install and reports each problem as a line.
 * checkManifest hands over to checker::run, which fetches the bytes and signature, parses them,
 * adds resolved Modrinth files to the manifest's own list and downloads everything in it. A
 * failure to fetch, verify or parse ends the run through stop(), because nothing after it could
 * work; later problems are reported and the run goes on. Both ways feed problems_, which decides
 * the summary line and the result.
 */
#include "pack/check.h"

#include <filesystem>

#include "base/paths.h"
#include "base/strutil.h"
#include "base/temp_file.h"
#include "base/textfmt.h"
#include "remote/download.h"
#include "remote/httpx.h"
#include "remote/manifest.h"
#include "remote/modrinth.h"
#include "remote/signature.h"

namespace tavoro {
namespace {

bool isAddress(const std::string& s) { return startsWith(s, "http://") || startsWith(s, "https://"); }

// The manifest's bytes and its signature's, when there is one, from a file or an address.
struct fetched {
  std::string bytes;
  std::optional<std::string> signature;
};

// The two sources treat the signature differently: over http a failed request for the .sig counts
// as no signature, while for a file an error from reading the .sig fails the whole fetch.
Result<fetched> fetchManifestAndSignature(const std::string& where) {
  if (isAddress(where)) {
    auto bytes = httpGet(where);
    if (!bytes) return bytes.error();
    auto signature = httpGet(where + ".sig");
    return fetched{bytes.value(), signature ? std::optional(signature.value()) : std::nullopt};
  }
  auto bytes = readFile(where);
  if (!bytes) return bytes.error();
  auto signature = readFileIfExists(where + ".sig");
  if (!signature) return signature.error();
  return fetched{bytes.value(), signature.value()};
}

// The installer's rules for the paths where files are written. The Windows name rules need no pass of their own:
// the parser refuses the manifest's own names, and the Modrinth resolver the names of resolved files, each
// problem as its own line naming the project.
Result<void> checkPathNames(const Manifest& m) { return checkDestinations(m.Files); }

class checker {
 public:
  // Keeps references, not copies, so the request and the sink must outlive the checker;
  // checkManifest uses it within a single expression.
  checker(const checkRequest& request, const LineSink& out) : request_(request), out_(out) {}

  bool run() {
    auto got = fetchManifestAndSignature(request_.manifest);
    if (!got) return stop("설치 정보를 가져오지 못했습니다: " + got.error().text());
    // Returns without a summary here because signatureMatches leaves through stop(), which has
    // already written it.
    if (request_.keys && !signatureMatches(got.value())) return false;
    auto parsed = ParseManifest(got.value().bytes);
    if (!parsed) return stop(parsed.error().text());
    Manifest& m = parsed.value();
    // Without keys a signature is not verified, but its presence still brings in the rules for
    // signed manifests.
    if (request_.keys || got.value().signature)
      if (auto ok = checkSignedRules(m); !ok) problem(ok.error().text());
    if (auto ok = checkPathNames(m); !ok) problem(ok.error().text());
    // Appends to m.Files, so it has to run before the loop for the resolved files to be downloaded
    // too.
    resolveModrinth(m);
    for (const File& f : m.Files) checkFile(f);
    return summary();
  }

 private:
  // Needs request_.keys to be set, which run() tests first. The signature is matched against the
  // raw fetched bytes, before any parsing.
  bool signatureMatches(const fetched& got) {
    auto keys = parseTrustedKeys(*request_.keys);
    if (!keys) return stop(keys.error().text());
    if (keys.value().empty()) return stop("--keys 에 키가 없습니다");
    if (!got.signature) return stop(request_.manifest + ".sig: 서명 파일이 없습니다");
    if (!signedByAny(keys.value(), got.bytes, *got.signature))
      return stop(request_.manifest + ".sig: 서명이 설치 정보와 맞지 않습니다");
    return true;
  }

  void resolveModrinth(Manifest& m) {
    for (std::size_t i = 0; i < m.Modrinth.size(); ++i) {
      auto entry = ResolveModrinth(m.Modrinth[i], m.Minecraft, m.Loader.Type, request_.modrinthApi);
      if (entry) m.Files.push_back(entry.value());
      else problem(format("modrinth[%d] %s: %s", i, m.Modrinth[i].Project, entry.error()));
    }
  }

  // Counts the file once however many addresses it has. With two mirrors there are three
  // downloads, and a problem at the first mirror is labelled 1/2, since the main URL is left out
  // of the count.
  void checkFile(const File& f) {
    ++files_;
    std::vector<std::string> addresses{f.URL};
    addresses.insert(addresses.end(), f.Mirrors.begin(), f.Mirrors.end());
    for (std::size_t i = 0; i < addresses.size(); ++i) {
      const std::string label = i == 0 ? f.Path : format("%s (다른 주소 %d/%d)", f.Path, i, addresses.size() - 1);
      if (auto cause = downloadProblem(f, addresses[i])) problem(label + ": " + *cause + " (" + addresses[i] + ")");
    }
  }

  // Gives nullopt when the download passes. Each call downloads into its own temporary file, so no
  // address can pass on what another one delivered.
  std::optional<std::string> downloadProblem(const File& f, const std::string& url) {
    auto dest = createTempFile("tavoro-pack-check-*");
    if (!dest) return dest.error().text();
    const RemoveOnExit cleanup{{dest.value()}};
    if (auto got = downloadTo(url, dest.value(), f.hash()); !got) return got.error().text();
    std::error_code ec;
    const auto size = std::filesystem::file_size(fsPath(dest.value()), ec);
    // A Size of 0 or less skips this comparison, leaving the digest given to downloadTo as the
    // check on the content.
    if (f.Size > 0 && !ec && size != static_cast<std::uintmax_t>(f.Size))
      return format("크기가 %d 바이트인데 설치 정보에는 %d 바이트", size, f.Size);
    return std::nullopt;
  }

  void problem(const std::string& line) {
    ++problems_;
    out_(line);
  }

  // Reports before summing up, so problems_ is at least 1 and the result is false; callers can
  // return it directly.
  bool stop(const std::string& line) {
    problem(line);
    return summary();
  }

  bool summary() {
    if (problems_ == 0) out_(format("문제 없음: 파일 %d개를 확인했습니다.", files_));
    else out_(format("문제 %d개: 파일 %d개를 확인했습니다.", problems_, files_));
    return problems_ == 0;
  }

  const checkRequest& request_;
  const LineSink& out_;
  int problems_ = 0;
  std::size_t files_ = 0;
};

}  // namespace

bool checkManifest(const checkRequest& request, const LineSink& out) { return checker(request, out).run(); }

}  // namespace tavoro
