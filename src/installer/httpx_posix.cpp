// The HTTP transport on libcurl: one easy handle for the process, so connections are kept alive between requests.

#include <curl/curl.h>

#include <mutex>

#include "httpx.h"
#include "proxy.h"
#include "strutil.h"

namespace tavoro {
namespace {

struct Client {
  std::mutex mu;
  CURL* curl = nullptr;
  Client() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    curl = curl_easy_init();
  }
  ~Client() {
    curl_easy_cleanup(curl);
    curl_global_cleanup();
  }
};

Client& client() {
  static Client c;
  return c;
}

struct Transfer {
  CURL* curl;
  std::string body;
  bool refused = false;  // the final status was not 200: the body is not read
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  long status = 0;
  curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
  if (status != 200) {
    t->refused = true;
    return 0;  // ends the transfer; the status alone is the answer
  }
  t->body.append(data, size * count);
  return size * count;
}

// Proxies follow the same environment rules as on Windows (libcurl's own reading ignores HTTP_PROXY in capitals).
void setProxy(CURL* curl, const std::string& url) {
  const bool https = url.size() >= 6 && asciiLower(url.substr(0, 6)) == "https:";
  std::string host;
  if (CURLU* u = curl_url()) {
    char* part = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
      host = asciiLower(part);
      curl_free(part);
    }
    curl_url_cleanup(u);
  }
  const std::string proxy = environmentProxy(https, host).value_or("");
  curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());  // "" also turns libcurl's own environment lookup off
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
}

}  // namespace

Result<HttpResponse> transportGet(const std::string& url, std::chrono::milliseconds limit) {
  Client& c = client();
  std::lock_guard lock(c.mu);
  CURL* curl = c.curl;
  curl_easy_reset(curl);
  Transfer t{curl, {}, false};
  char errbuf[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
  // Only the web: a file:// or other address in a manifest or a redirect must not read the local disk.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count()));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  setProxy(curl, url);

  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);  // errbuf ends with this call
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (rc != CURLE_OK && !(rc == CURLE_WRITE_ERROR && t.refused))
    return Error(errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc)));
  HttpResponse response;
  response.status = static_cast<int>(status);
  if (status == 200) response.body = std::move(t.body);
  return response;
}

}  // namespace tavoro
