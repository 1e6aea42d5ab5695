#pragma once
// Manifest entries whose files the loopback server serves, each at a route of its own.

#include <string>

#include "base/hash.h"
#include "loopback_server.h"
#include "remote/manifest.h"

namespace tavoro::test {

class ServedEntries {
 public:
  explicit ServedEntries(LoopbackServer& server) : server_(server) {}

  /// An entry for `path` with the SHA-256 of `body` and the update policy `policy`, its file served as `served`
  /// (the body itself, unless the test serves something else).
  File add(const std::string& path, const std::string& body, const std::string& served,
           const std::string& policy = "") {
    const std::string route = "/files/" + std::to_string(routes_++);
    server_.serve(route, served);
    File f;
    f.Path = path;
    f.URL = server_.url(route);
    f.SHA256 = Hash{"sha256", ""}.sum(body).value();
    f.Overwrite = policy;
    return f;
  }

 private:
  LoopbackServer& server_;
  int routes_ = 0;
};

}  // namespace tavoro::test
