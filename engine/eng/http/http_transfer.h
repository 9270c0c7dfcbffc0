// One HTTP transfer on libcurl, run on a worker thread with plain data only (no engine objects).
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "eng/http/http_request.h"

typedef void CURLM;

namespace eng {

// What goes on the wire, copied from an HttpRequest on the main thread.
struct HttpWire {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  // Header lines exactly as sent (see wireHeaderLines).
  std::vector<std::string> headerLines;
  std::string body;
  // Limits in milliseconds: reaching the server, and the whole transfer.
  long connectTimeoutMs = 0;
  long totalTimeoutMs = 0;
  // Largest reply body taken, in bytes (0: no limit); a bigger one fails the transfer.
  std::size_t maxReplyBytes = 0;
};

// What came back.
struct HttpOutcome {
  // True when the transfer ran to its end (whatever the status).
  bool completed = false;
  // Status of the last reply after redirects; 0 when none came.
  long status = 0;
  std::string body;
  // The transfer's error when it did not complete.
  std::string error;
};

// Turns the request's header lines into the lines sent. A line with a colon goes out as given. A
// line without one is never sent as a line of its own: a media-type parameter ("charset=utf-8")
// joins the first Content-Type line as "; charset=utf-8", anything else is left out. Adds an
// empty "Expect:" so that a large body goes out at once instead of waiting for "100 Continue".
std::vector<std::string> wireHeaderLines(const std::vector<std::string>& lines,
                                         std::vector<std::string>* leftOut = nullptr);

// Runs one transfer at a time on its own curl multi handle (which keeps connections for reuse),
// so that another thread can wake it at once when the client shuts down.
class HttpTransfer {
 public:
  HttpTransfer();
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // Does the transfer; returns early, not completed, once stop is set and wake() was called.
  HttpOutcome run(const HttpWire& wire, const std::atomic<bool>& stop);
  // Interrupts a waiting run() so that it looks at its stop flag. Safe from any thread.
  void wake();

 private:
  CURLM* multi_;
};

}  // namespace eng
