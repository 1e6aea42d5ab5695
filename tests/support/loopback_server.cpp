#include "loopback_server.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using socklen_t = int;
#define POLL WSAPoll
#define CLOSESOCK closesocket
#define SEND_FLAGS 0
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#define POLL poll
#define CLOSESOCK close
#define SEND_FLAGS MSG_NOSIGNAL
#endif

namespace tavoro::test {
namespace {

#ifdef _WIN32
struct WinsockInit {
  WinsockInit() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
} winsockInit;
#endif

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 206: return "Partial Content";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 503: return "Service Unavailable";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

bool sendAll(std::intptr_t s, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    const auto n = ::send(static_cast<decltype(socket(0, 0, 0))>(s), data.data() + sent,
                          static_cast<int>(data.size() - sent), SEND_FLAGS);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Binds a listening socket on 127.0.0.1 with the system's choice of port.
std::intptr_t listenLoopback(int& port) {
  auto s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(s, 16) != 0)
    throw std::runtime_error("loopback server: bind/listen failed");
  socklen_t len = sizeof addr;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return static_cast<std::intptr_t>(s);
}

}  // namespace

LoopbackServer::LoopbackServer() {
  listener_ = listenLoopback(port_);
  thread_ = std::thread([this] { loop(); });
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  thread_.join();
  for (auto& c : connections_) c.join();
  CLOSESOCK(static_cast<decltype(socket(0, 0, 0))>(listener_));
}

void LoopbackServer::route(const std::string& path, Handler handler) {
  std::lock_guard lock(mu_);
  routes_[path] = std::move(handler);
}

void LoopbackServer::serve(const std::string& path, std::string body, int status) {
  route(path, [body = std::move(body), status](const Request&) {
    Reply r;
    r.status = status;
    r.body = body;
    return r;
  });
}

std::string LoopbackServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<Request> LoopbackServer::requests() const {
  std::lock_guard lock(mu_);
  return seen_;
}

void LoopbackServer::loop() {
  while (!stop_) {
    pollfd p{};
    p.fd = static_cast<decltype(p.fd)>(listener_);
    p.events = POLLIN;
    if (POLL(&p, 1, 50) <= 0) continue;
    auto client = ::accept(static_cast<decltype(socket(0, 0, 0))>(listener_), nullptr, nullptr);
    connections_.emplace_back([this, client] {
      const int now = ++active_;
      for (int peak = peak_; now > peak && !peak_.compare_exchange_weak(peak, now);) {
      }
      handle(static_cast<std::intptr_t>(client));
      --active_;
      CLOSESOCK(client);
    });
  }
}

void LoopbackServer::handle(std::intptr_t client) {
  std::string head;
  char buf[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    const auto n = ::recv(static_cast<decltype(socket(0, 0, 0))>(client), buf, sizeof buf, 0);
    if (n <= 0) return;
    head.append(buf, static_cast<std::size_t>(n));
  }
  Request req;
  std::istringstream lines(head.substr(0, head.find("\r\n\r\n")));
  std::string line;
  std::getline(lines, line);
  std::istringstream first(line);
  std::string target;
  first >> req.method >> target;
  req.path = target.substr(0, target.find('?'));
  if (const auto q = target.find('?'); q != std::string::npos) req.query = target.substr(q + 1);
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    req.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
  }
  Handler handler;
  {
    std::lock_guard lock(mu_);
    seen_.push_back(req);
    if (auto it = routes_.find(req.path); it != routes_.end()) handler = it->second;
  }
  Reply reply = handler ? handler(req) : Reply{404, {}, "not found"};
  const auto answerAt = std::chrono::steady_clock::now() + reply.delay;
  while (std::chrono::steady_clock::now() < answerAt && !stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (stop_) return;
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
  for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
  const bool bodyless = reply.status == 204 || reply.status == 304;
  if (!bodyless) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  if (!sendAll(client, out) || bodyless) return;
  if (reply.cutAfter < reply.body.size()) reply.body.resize(reply.cutAfter);
  if (reply.chunkSize == 0) {
    sendAll(client, reply.body);
    return;
  }
  for (std::size_t at = 0; at < reply.body.size() && !stop_; at += reply.chunkSize) {
    std::this_thread::sleep_for(reply.chunkDelay);
    if (!sendAll(client, reply.body.substr(at, reply.chunkSize))) return;
  }
}

int closedPort() {
  int port = 0;
  const auto s = listenLoopback(port);
  CLOSESOCK(static_cast<decltype(socket(0, 0, 0))>(s));
  return port;
}

}  // namespace tavoro::test
