// The HTTP server of the stand-in, with bounds on what one client may hold: a deadline for each
// whole request (headers and body) and a limit on the idle time between two requests of a kept
// connection, so that slow or idle clients cannot keep the answering threads.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>

namespace gameserver {

class BoundedHttpServer : public httplib::Server {
 public:
  struct Limits {
    // From the connection's start (or the first byte of a later request) to the request's end.
    std::chrono::milliseconds requestDeadline{20000};
    // Between the end of one answer and the first byte of the next request.
    std::chrono::milliseconds keepAliveIdle{5000};
    // Requests on one connection before the server closes it.
    std::size_t requestsPerConnection = 1000;
    // For each write of an answer.
    std::chrono::milliseconds writeTimeout{10000};
  };

  explicit BoundedHttpServer(Limits limits) : limits_(limits) {}

 private:
  // Serves one accepted connection on an answering thread, in place of the library's own loop.
  bool process_and_close_socket(socket_t sock) override;

  Limits limits_;
};

}  // namespace gameserver
