// A real HTTP server on 127.0.0.1 (cpp-httplib, port chosen by the system) for the client tests,
// plus two sockets that never answer: one that refuses connections, one that accepts and stays silent.
#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tw {

class LoopbackServer {
 public:
  // Size of the body served at "/big": 5 MB.
  static constexpr std::size_t kBigSize = 5 * 1024 * 1024;
  // Starts serving on its own thread: "/ok" (200 "hello"), "/missing" (404 "not here"), "/fail"
  // (500 "broken"), "/redirect" (302 to "/ok"), "/big" (200, bigBody()), "/endless" (200, chunks
  // without end), POST "/echo" (200, the request body).
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // "http://127.0.0.1:port" + path.
  std::string url(const std::string& path) const;
  // An address whose port refuses connections.
  std::string refusingUrl() const;
  // An address whose port accepts connections and never answers.
  std::string silentUrl() const;
  // An address whose listening port has a full queue: the system drops new connection attempts,
  // so connecting never completes.
  std::string unreachableUrl() const;
  // The 5 MB body of "/big" (a fixed byte pattern).
  static const std::string& bigBody();
  // Requests the server has seen for path.
  int hits(const std::string& path) const;
  // Header values of every request to "/echo", in arrival order.
  std::vector<httplib::Headers> echoHeaders() const;

 private:
  void count(const httplib::Request& request);

  httplib::Server server_;
  int port_;
  int refusing_;
  int refusingPort_;
  int silent_;
  int silentPort_;
  int full_;
  int fullPort_;
  std::vector<int> fillers_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, int> hits_;
  std::vector<httplib::Headers> echoHeaders_;
};

}  // namespace tw
