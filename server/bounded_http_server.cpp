#include "bounded_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace gameserver {

namespace {

using Clock = std::chrono::steady_clock;

// The address of a connected socket's end as text and port.
void addressOf(int sock, bool peer, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int rc = peer ? ::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                      : ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  if (rc != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(&address);
    ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    port = ntohs(in->sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto* in = reinterpret_cast<const sockaddr_in6*>(&address);
    ::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
    port = ntohs(in->sin6_port);
  }
  ip = text;
}

// One connection's socket, read through a buffer. Every read of a request ends at the request's
// deadline, however the bytes trickle in; every wait gives up as soon as the server stops.
class DeadlineStream final : public httplib::Stream {
 public:
  DeadlineStream(int sock, std::chrono::milliseconds writeTimeout, const std::atomic<socket_t>& listening)
      : sock_(sock), writeTimeout_(writeTimeout), listening_(listening) {}

  void setDeadline(Clock::time_point deadline) { deadline_ = deadline; }
  // Whether the first byte of a request (or the peer's close) comes before `until`.
  bool awaitRequest(Clock::time_point until) const { return start_ < end_ || waitFor(POLLIN, until); }

  bool is_readable() const override { return start_ < end_ || waitFor(POLLIN, deadline_); }
  bool is_writable() const override { return waitFor(POLLOUT, Clock::now() + writeTimeout_); }

  ssize_t read(char* ptr, size_t size) override {
    if (start_ == end_) {
      // A large read goes straight to the caller; a small one fills the buffer.
      const bool direct = size >= sizeof buffer_;
      const ssize_t n = receive(direct ? ptr : buffer_, direct ? size : sizeof buffer_);
      if (n <= 0 || direct) return n;
      start_ = 0;
      end_ = static_cast<std::size_t>(n);
    }
    const std::size_t n = std::min(size, end_ - start_);
    std::memcpy(ptr, buffer_ + start_, n);
    start_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t n;
    do {
      n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(sock_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(sock_, false, ip, port); }
  socket_t socket() const override { return sock_; }

 private:
  // What is there now, or else what comes before the deadline; -1 past it.
  ssize_t receive(char* into, std::size_t size) {
    for (;;) {
      const ssize_t n = ::recv(sock_, into, size, MSG_DONTWAIT);
      if (n >= 0) return n;
      if (errno == EINTR) continue;
      if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(POLLIN, deadline_)) return -1;
    }
  }

  // Polls in short slices, so that a stopping server is seen at once; false at `until`.
  bool waitFor(short events, Clock::time_point until) const {
    for (;;) {
      if (listening_.load() == INVALID_SOCKET) return false;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{sock_, events, 0};
      const int rc = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
      if (rc > 0) return true;
      if (rc < 0 && errno != EINTR) return false;
    }
  }

  int sock_;
  std::chrono::milliseconds writeTimeout_;
  const std::atomic<socket_t>& listening_;
  Clock::time_point deadline_ = Clock::now();
  char buffer_[4096];
  std::size_t start_ = 0;
  std::size_t end_ = 0;
};

}  // namespace

bool BoundedHttpServer::process_and_close_socket(socket_t sock) {
  DeadlineStream stream(sock, limits_.writeTimeout, svr_sock_);
  bool ok = true;
  // The first request's deadline runs from the connection's start: an idle client is closed as
  // surely as one that trickles its bytes.
  stream.setDeadline(Clock::now() + limits_.requestDeadline);
  for (std::size_t served = 0; served < limits_.requestsPerConnection; ++served) {
    if (served > 0) {
      if (!stream.awaitRequest(Clock::now() + limits_.keepAliveIdle)) break;
      stream.setDeadline(Clock::now() + limits_.requestDeadline);
    }
    bool closed = false;
    ok = process_request(stream, served + 1 == limits_.requestsPerConnection, closed, nullptr);
    if (!ok || closed) break;
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

}  // namespace gameserver
