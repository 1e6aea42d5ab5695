// Proxies from the environment: each request gets the route its scheme, host and NO_PROXY call for, on both
// transports (WinHTTP takes its proxy per session, libcurl per request).

#include <gtest/gtest.h>

#include "loopback_server.h"
#include "remote/httpx.h"
#include "scoped_env.h"

namespace tavoro {
namespace {

using test::LoopbackServer;
using test::ScopedEnv;

TEST(HttpProxy, EnvironmentProxyBySchemeUnlessNoProxyNamesTheHost) {
  LoopbackServer proxy;
  const std::string proxyURL = "http://user:secret@127.0.0.1:" + std::to_string(proxy.port()) + "/";
  const struct {
    const char* variable;
    const char* url;
    std::optional<std::string> noProxy;
    bool viaProxy;
  } cases[] = {
      {"HTTP_PROXY", "http://mods.tavoro.invalid/a.jar", std::nullopt, true},
      {"HTTPS_PROXY", "http://mods.tavoro.invalid/a.jar", std::nullopt, false},  // the other scheme's proxy
      {"HTTPS_PROXY", "https://mods.tavoro.invalid/a.jar", std::nullopt, true},  // a CONNECT tunnel
      {"HTTP_PROXY", "http://mods.tavoro.invalid/a.jar", "mods.tavoro.invalid", false},
      {"HTTP_PROXY", "http://mods.tavoro.invalid/a.jar", ".invalid", false},
      {"HTTP_PROXY", "http://mods.tavoro.invalid/a.jar", "other.example, tavoro.invalid", false},
      {"HTTP_PROXY", "http://mods.tavoro.invalid/a.jar", "*", false},
      {"HTTP_PROXY", "http://mods.tavoro.invalid/a.jar", "avoro.invalid", true},  // a suffix matches at a dot only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + " " + c.url + " NO_PROXY=" + c.noProxy.value_or("(unset)"));
    ScopedEnv http("HTTP_PROXY", std::nullopt), https("HTTPS_PROXY", std::nullopt);
    ScopedEnv chosen(c.variable, proxyURL), bypass("NO_PROXY", c.noProxy);
    const std::size_t before = proxy.requests().size();
    // The host does not exist: only the route matters.
    (void)transportStream({c.url, std::chrono::seconds(20)}, [](const HttpHead&, std::string_view) -> Result<void> {
      return {};
    });
    ASSERT_EQ(proxy.requests().size(), before + (c.viaProxy ? 1 : 0));
    if (c.viaProxy && proxy.requests().back().method == "GET") {  // the proxy sees the whole URL as the target
      EXPECT_EQ(proxy.requests().back().path.rfind("http://mods.tavoro.invalid", 0), 0u);
    }
  }
}

TEST(HttpProxy, LoopbackNeverGoesThroughAProxy) {
  LoopbackServer server;
  server.serve("/manifest.json", "{}");
  const std::string deadProxy = "http://127.0.0.1:" + std::to_string(test::closedPort());
  ScopedEnv http("HTTP_PROXY", deadProxy), none("NO_PROXY", std::nullopt);
  for (const std::string host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    std::string body;
    const HttpExchange r = transportStream(
        {"http://" + host + ":" + std::to_string(server.port()) + "/manifest.json", std::chrono::seconds(20)},
        [&body](const HttpHead&, std::string_view bytes) -> Result<void> {
          body.append(bytes);
          return {};
        });
    ASSERT_EQ(r.failure, NetFailure::none) << r.failureText;
    EXPECT_EQ(body, "{}");
  }
}

}  // namespace
}  // namespace tavoro
