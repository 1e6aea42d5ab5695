#include "remote/proxy.h"

#include <algorithm>

#include "base/platform.h"
#include "base/strutil.h"

namespace tavoro {
namespace {

std::string envFirst(const char* upper, const char* lower) {
  if (auto v = getEnv(upper); v && !v->empty()) return *v;
  if (auto v = getEnv(lower); v && !v->empty()) return *v;
  return {};
}

bool isLoopback(const std::string& host) {
  return host == "localhost" || host == "127.0.0.1" || host == "::1" || host == "[::1]";
}

// "http://user:pass@proxy:3128/" and "proxy:3128" both name the server "proxy:3128".
std::string proxyServer(std::string value) {
  if (const auto scheme = value.find("://"); scheme != std::string::npos) value.erase(0, scheme + 3);
  value.erase(std::min(value.find('/'), value.size()));
  if (const auto at = value.rfind('@'); at != std::string::npos) value.erase(0, at + 1);
  return value;
}

}  // namespace

bool bypassesProxy(const std::string& host, const std::string& noProxy) {
  std::size_t start = 0;
  while (start <= noProxy.size()) {
    std::size_t comma = noProxy.find(',', start);
    if (comma == std::string::npos) comma = noProxy.size();
    std::string item = asciiLower(trim(std::string_view(noProxy).substr(start, comma - start)));
    start = comma + 1;
    if (item == "*") return true;
    item.erase(0, item.find_first_not_of('.'));
    if (item.empty()) continue;
    if (host == item) return true;
    if (host.size() > item.size() && endsWith(host, item) && host[host.size() - item.size() - 1] == '.') return true;
  }
  return false;
}

std::optional<std::string> environmentProxy(bool https, const std::string& host) {
  if (isLoopback(host)) return std::string();
  const std::string proxy = https ? envFirst("HTTPS_PROXY", "https_proxy") : envFirst("HTTP_PROXY", "http_proxy");
  if (proxy.empty()) return std::nullopt;
  if (bypassesProxy(host, envFirst("NO_PROXY", "no_proxy"))) return std::string();
  return proxyServer(proxy);
}

}  // namespace tavoro
