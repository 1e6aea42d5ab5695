#pragma once
// Every network access: a GET of a whole resource into memory through one shared client, the manifest fetch
// with fallback URLs, and downloads checked against their digest.

#include <chrono>
#include <string>
#include <vector>

#include "hash.h"
#include "log.h"
#include "result.h"

namespace tavoro {

/// What the transport brought back: the final status after redirects, and the body when the status is 200.
struct HttpResponse {
  int status = 0;
  std::string body;
};

/// The User-Agent of every request.
inline constexpr const char* kUserAgent = "TavoroInstaller/1.0";

/// The overall limit of one request (connection, redirects and the whole body); 300 seconds unless changed.
std::chrono::milliseconds httpTimeLimit();
/// Changes the overall limit of later requests (tests shorten it).
void setHttpTimeLimit(std::chrono::milliseconds limit);

/// Platform transport: sends a GET with the User-Agent, follows up to 10 redirects, decodes gzip and keeps to
/// `limit`; reads the body only for status 200. Fails with the client's own text (parse, resolve, connect, TLS,
/// time limit).
Result<HttpResponse> transportGet(const std::string& url, std::chrono::milliseconds limit);

/// The body of `url` when it answers 200; any other status is "HTTP %d (url)"; transport errors unchanged.
Result<std::string> httpGet(const std::string& url);

/// The manifest URLs in the order they are tried: `primary` as given, then the comma-separated `fallbacks`
/// trimmed, without empty items and without items already in the list.
std::vector<std::string> manifestURLs(const std::string& primary, const std::string& fallbacks);

/// The body of the first of `urls` that answers, logging each attempt and failure; else the last error.
Result<std::string> fetchManifestFrom(const std::vector<std::string>& urls, const LineSink& lg);

/// fetchManifestFrom with `manifestURL` followed by the build-time fallback URLs.
Result<std::string> fetchManifest(const std::string& manifestURL, const LineSink& lg);

/// Fetches `url`, checks it against `h` when h has an expected value, and puts it at `dest` through
/// dest + ".part" and a rename. A mismatch writes nothing; a failed write or rename leaves `dest` untouched.
Result<void> downloadTo(const std::string& url, const std::string& dest, const Hash& h);

}  // namespace tavoro
