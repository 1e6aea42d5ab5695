#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the tests, and a fault server: each connection on its own thread,
// replies chosen per path by the test (status, headers, body, a slow body, a late answer, a cut-off body, an
// HTTP/1.0 or chunked body, bytes beyond the answer on a kept-alive connection, anything at all in place of HTTP).

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tavoro::test {

struct Request {
  std::string method;
  std::string path;
  std::string query;  // what follows the "?" of the request target, as sent; "" when there is none
  std::map<std::string, std::string> headers;  // names in lower case
};

struct Reply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::size_t chunkSize = 0;                  // with a delay: send the body in pieces of this size ...
  std::chrono::milliseconds chunkDelay{0};    // ... waiting this long before each piece
  std::chrono::milliseconds delay{0};         // wait this long before answering at all
  std::size_t cutAfter = std::string::npos;   // close the connection after this many body bytes
  enum class Framing { length, http10, chunked } framing = Framing::length;  // http10: no length, ends at close
  bool keepAlive = false;                     // keep the connection open for the next request ...
  std::string excess = {};                    // ... after sending these bytes beyond the answer ...
  std::chrono::milliseconds excessDelay{0};   // ... this long after it
  std::string raw = {};                       // not empty: send exactly this in place of an answer, then close
};

class LoopbackServer {
 public:
  using Handler = std::function<Reply(const Request&)>;

  /// Starts listening on a free port of 127.0.0.1; unknown paths answer 404.
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  /// Answers requests for `path` (without the query) with `handler`.
  void route(const std::string& path, Handler handler);
  /// Answers `path` with a fixed body and status.
  void serve(const std::string& path, std::string body, int status = 200);
  /// "http://127.0.0.1:PORT" + path.
  std::string url(const std::string& path) const;
  int port() const { return port_; }
  /// Every request received so far, in order.
  std::vector<Request> requests() const;
  /// The most requests that were being answered at the same moment.
  int peakConcurrent() const { return peak_; }

 private:
  void loop();
  void handle(std::intptr_t client);
  bool answer(std::intptr_t client, std::string& pending);
  bool pause(std::chrono::milliseconds delay) const;

  std::intptr_t listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> active_{0};
  std::atomic<int> peak_{0};
  mutable std::mutex mu_;
  std::map<std::string, Handler> routes_;
  std::vector<Request> seen_;
  std::vector<std::thread> connections_;
  std::thread thread_;
};

/// A port on 127.0.0.1 where nothing listens (bound, then closed again).
int closedPort();

}  // namespace tavoro::test
