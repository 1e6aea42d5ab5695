#include "loopback_server.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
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
    case 416: return "Range Not Satisfiable";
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

// Sleeps `delay` unless the server stops first; false when it did.
bool LoopbackServer::pause(std::chrono::milliseconds delay) const {
  const auto until = std::chrono::steady_clock::now() + delay;
  while (std::chrono::steady_clock::now() < until) {
    if (stop_) return false;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        std::chrono::milliseconds(5), until - std::chrono::steady_clock::now()));
  }
  return !stop_;
}

void LoopbackServer::handle(std::intptr_t client) {
  std::string pending;  // bytes received beyond the last request's head
  while (answer(client, pending)) {
  }
}

// Reads one request and answers it; true when the connection stays open for another.
bool LoopbackServer::answer(std::intptr_t client, std::string& pending) {
  const auto sock = static_cast<decltype(socket(0, 0, 0))>(client);
  char buf[4096];
  while (pending.find("\r\n\r\n") == std::string::npos) {
    pollfd p{};
    p.fd = sock;
    p.events = POLLIN;
    if (stop_) return false;
    if (POLL(&p, 1, 50) <= 0) continue;
    const auto n = ::recv(sock, buf, sizeof buf, 0);
    if (n <= 0) return false;
    pending.append(buf, static_cast<std::size_t>(n));
  }
  const std::size_t headEnd = pending.find("\r\n\r\n");
  const std::string head = pending.substr(0, headEnd);
  pending.erase(0, headEnd + 4);
  Request req;
  std::istringstream lines(head);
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
  if (!pause(reply.delay)) return false;
  if (!reply.raw.empty()) {
    sendAll(client, reply.raw);
    return false;
  }
  using Framing = Reply::Framing;
  const char* version = reply.framing == Framing::http10 ? "HTTP/1.0 " : "HTTP/1.1 ";
  std::string out = version + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
  for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
  const bool bodyless = reply.status == 204 || reply.status == 304;
  if (!bodyless && reply.framing == Framing::length)
    out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  if (reply.framing == Framing::chunked) out += "Transfer-Encoding: chunked\r\n";
  if (!reply.keepAlive) out += "Connection: close\r\n";
  out += "\r\n";
  if (!sendAll(client, out)) return false;
  if (bodyless) return reply.keepAlive;
  const bool cut = reply.cutAfter < reply.body.size();
  if (cut) reply.body.resize(reply.cutAfter);
  const std::size_t piece = reply.chunkSize ? reply.chunkSize : std::max<std::size_t>(reply.body.size(), 1);
  for (std::size_t at = 0; at < reply.body.size(); at += piece) {
    if (!pause(reply.chunkDelay)) return false;
    std::string bytes = reply.body.substr(at, piece);
    if (reply.framing == Framing::chunked) {
      char size[32];
      std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
      bytes = size + bytes + "\r\n";
    }
    if (!sendAll(client, bytes)) return false;
  }
  if (cut) return false;  // closed at a chunk's end, without the last chunk
  if (reply.framing == Framing::chunked && !sendAll(client, "0\r\n\r\n")) return false;
  if (!reply.excess.empty() && (!pause(reply.excessDelay) || !sendAll(client, reply.excess))) return false;
  return reply.keepAlive && reply.framing != Framing::http10;
}

int closedPort() {
  int port = 0;
  const auto s = listenLoopback(port);
  CLOSESOCK(static_cast<decltype(socket(0, 0, 0))>(s));
  return port;
}

}  // namespace tavoro::test
