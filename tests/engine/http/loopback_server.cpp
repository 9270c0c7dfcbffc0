#include "engine/http/loopback_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

namespace tw {

namespace {

// A TCP socket bound to 127.0.0.1 on a free port; listening when asked. Returns the socket and
// stores the port.
int boundSocket(bool listening, int* port, int backlog = 16) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one; getsockname() below reads which it was.
  address.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // A port that is bound but not listening stays reserved for this process and refuses
  // connections.
  if (listening) ::listen(fd, backlog);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  return fd;
}

// Starts a connection to port without waiting for it.
int connectWithoutWaiting(int port) {
  // Made non-blocking before connecting, so that connect() returns at once even if the other side
  // never answers. The caller has to keep the socket open for it to hold its place in the queue.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ::fcntl(fd, F_SETFL, O_NONBLOCK);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  return fd;
}

}  // namespace

// The routes are all set before the listening thread starts. They capture this, so the object must
// outlive that thread.
LoopbackServer::LoopbackServer()
    : port_(0), refusing_(-1), refusingPort_(0), silent_(-1), silentPort_(0), full_(-1), fullPort_(0) {
  server_.Get("/ok", [this](const httplib::Request& q, httplib::Response& r) {
    count(q);
    r.set_content("hello", "text/plain");
  });
  server_.Get("/missing", [this](const httplib::Request& q, httplib::Response& r) {
    count(q);
    r.status = 404;
    r.set_content("not here", "text/plain");
  });
  server_.Get("/fail", [this](const httplib::Request& q, httplib::Response& r) {
    count(q);
    r.status = 500;
    r.set_content("broken", "text/plain");
  });
  server_.Get("/redirect", [this](const httplib::Request& q, httplib::Response& r) {
    count(q);
    // The client comes back for /ok by itself, so one request here adds a hit to both paths.
    r.set_redirect("/ok");
  });
  server_.Get("/big", [this](const httplib::Request& q, httplib::Response& r) {
    count(q);
    r.set_content(bigBody(), "application/octet-stream");
  });
  server_.Get("/endless", [this](const httplib::Request& q, httplib::Response& r) {
    count(q);
    // No length, no end: 64 KB a millisecond until the client goes away.
    r.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
      static const std::string chunk(64 * 1024, 'e');
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Returns false once the client has gone, which ends the endless reply.
      return sink.write(chunk.data(), chunk.size());
    });
  });
  server_.Post("/echo", [this](const httplib::Request& q, httplib::Response& r) {
    count(q);
    {
      // count() has already taken and released this same mutex. Calling it inside this block would
      // lock it twice and hang.
      std::lock_guard<std::mutex> lock(mutex_);
      echoHeaders_.push_back(q.headers);
    }
    r.set_content(q.body, "application/octet-stream");
  });
  // httplib refuses request bodies above this size, so it has to stay above the 5 MB that the
  // tests post to /echo.
  server_.set_payload_max_length(4 * kBigSize);
  // Binding comes before the thread starts, so the port is known and url() works as soon as the
  // constructor returns. Connections made before the accept loop runs wait in the queue.
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  refusing_ = boundSocket(false, &refusingPort_);
  // Nobody ever accepts on this socket. The system completes the connection by itself, and the
  // client then waits for an answer that doesn't come.
  silent_ = boundSocket(true, &silentPort_);
  // A queue of length 0 holds one connection; the ones after it are dropped unanswered.
  full_ = boundSocket(true, &fullPort_, 0);
  // The first filler takes the only place and the second is already left waiting, so a client that
  // comes later finds the queue full.
  for (int i = 0; i < 2; ++i) fillers_.push_back(connectWithoutWaiting(fullPort_));
}

LoopbackServer::~LoopbackServer() {
  // stop() only acts once the accept loop runs.
  while (!server_.is_running()) std::this_thread::yield();
  server_.stop();
  // After this no route is running, so the members they use can be destroyed.
  thread_.join();
  ::close(refusing_);
  ::close(silent_);
  for (int fd : fillers_) ::close(fd);
  ::close(full_);
}

std::string LoopbackServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LoopbackServer::refusingUrl() const { return "http://127.0.0.1:" + std::to_string(refusingPort_) + "/ok"; }

std::string LoopbackServer::silentUrl() const { return "http://127.0.0.1:" + std::to_string(silentPort_) + "/ok"; }

std::string LoopbackServer::unreachableUrl() const { return "http://127.0.0.1:" + std::to_string(fullPort_) + "/ok"; }

const std::string& LoopbackServer::bigBody() {
  // Built once on first use. Initialising a local static is thread-safe, which matters because the
  // test and the server's threads both call this.
  static const std::string body = [] {
    std::string b(kBigSize, '\0');
    // Bytes 0, 1 and 2 are 0, 131 and 6 (262 - 256). Each 4096-byte block is shifted by one
    // against the block before, so byte 4096 is 1 and a lost or swapped block changes the content.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>((i * 131 + i / 4096) & 0xff);
    return b;
  }();
  return body;
}

int LoopbackServer::hits(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // A path that was never asked for gives 0 and adds no entry.
  auto found = hits_.find(path);
  return found == hits_.end() ? 0 : found->second;
}

std::vector<httplib::Headers> LoopbackServer::echoHeaders() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy made under the lock, so the caller can go through it while requests still come
  // in.
  return echoHeaders_;
}

void LoopbackServer::count(const httplib::Request& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The first hit on a path creates its entry at 0 before adding one.
  ++hits_[request.path];
}

}  // namespace tw
