#pragma once
// Which proxy a request goes through, from the environment: HTTP_PROXY or HTTPS_PROXY (either letter case) by
// the URL's scheme, NO_PROXY naming hosts reached directly; loopback hosts are always reached directly.

#include <optional>
#include <string>

namespace tavoro {

/// The proxy for a request to `host` (lower case): nullopt when no proxy variable is set for the scheme (the
/// system's own settings apply where there are any), "" when the host is reached directly, else the proxy's
/// address as "host:port" (a scheme, credentials and path in the variable are dropped).
std::optional<std::string> environmentProxy(bool https, const std::string& host);

/// True when NO_PROXY's comma-separated names or domain suffixes (a leading dot optional, "*" for all) cover `host`.
bool bypassesProxy(const std::string& host, const std::string& noProxy);

}  // namespace tavoro
