// Asynchronous HTTP client: transfers on a small pool of worker threads, replies on the main thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "eng/http/http_request.h"
#include "eng/http/http_response.h"
#include "eng/http/http_transfer.h"
#include "eng/ptr.h"

namespace eng {

class MainQueue;

// A request as it was handed to send(), for tests of the code that sends it.
struct HttpRecord {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  // Header lines as set on the request (before the wire form of HttpClient::send).
  std::vector<std::string> headers;
  std::string body;
  std::string tag;
};

// Every request sent gets exactly one reply, handed to its call-back on the main thread in the
// frame's main-queue phase, unless the client shuts down first: shutdown() stops the transfers,
// drops every reply not yet handed over and no call-back runs after it. Replies are posted to the
// main queue of the director the request was sent under; a worker holds a share of that queue, so
// a reply that finishes after the director is gone is dropped with a log line (the game's end and
// the test kit's reset shut the client down before they reset the director).
class HttpClient {
 public:
  // Worker threads in the pool.
  static constexpr int kWorkers = 4;

  // The shared client (made on first use; the test kit's reset shuts it down and deletes it).
  static HttpClient& instance();
  // Shuts the shared client down and deletes it (application exit, test reset).
  static void resetInstance();
  // Limit for reaching the server, in seconds (10 by default; 0: libcurl's own 300); applies to
  // requests sent later.
  static void setConnectTimeout(double seconds);
  static double connectTimeout();
  // Limit for a whole transfer including redirects, in seconds (30 by default; 0: none).
  static void setTimeout(double seconds);
  static double timeout();
  // Largest reply body taken, in bytes (16 MiB by default; 0: no limit); a bigger reply fails its
  // transfer ("the reply is larger than the limit ...") and is never held whole. Applies to
  // requests sent later.
  static constexpr std::size_t kDefaultMaxReplyBytes = 16u << 20;
  static void setMaxReplyBytes(std::size_t bytes);
  static std::size_t maxReplyBytes();

  // A client of its own (tests); the workers start with the first request.
  HttpClient();
  // Shuts down.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Sends the request (main thread). The client holds the request until its reply is handed over.
  // Header lines without a colon are not sent as lines (see wireHeaderLines: "charset=utf-8"
  // becomes the charset parameter of the Content-Type line). After shutdown() nothing is sent.
  void send(HttpRequest* request);
  // Stops every transfer, joins the workers and drops every reply not yet handed over.
  void shutdown();
  // Blocks the calling thread until every request sent has its reply queued for the main thread,
  // or until `seconds` have passed; true when idle (tests and tools).
  bool waitUntilIdle(double seconds);
  // Requests sent whose reply has not been handed over yet.
  std::size_t pendingReplies() const { return waiting_.size(); }

  // Keeps an HttpRecord of every request sent from now on (off by default); sending is unchanged.
  void setRecording(bool on) { recording_ = on; }
  bool recording() const { return recording_; }
  // The requests recorded so far, in sending order (main thread).
  const std::vector<HttpRecord>& records() const { return records_; }
  // Forgets the records.
  void clearRecords() { records_.clear(); }

 private:
  struct Link {
    HttpClient* client;
  };
  struct Job {
    std::uint64_t id = 0;
    HttpWire wire;
    // The queue of the director the request was sent under; a reply after it closed is dropped.
    std::shared_ptr<MainQueue> queue;
  };
  void startWorkers();
  void work(std::size_t index);
  void deliver(std::uint64_t id, HttpOutcome outcome);

  // Posted replies reach the client through this link; shutdown() cuts it (main thread only).
  std::shared_ptr<Link> link_;
  std::mutex mutex_;
  std::condition_variable wakeWorkers_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  std::size_t busy_;
  bool stopping_;
  std::atomic<bool> stop_;
  std::vector<std::unique_ptr<HttpTransfer>> transfers_;
  std::vector<std::thread> workers_;
  // Main thread only: requests waiting for their reply, by job id.
  std::unordered_map<std::uint64_t, Ptr<HttpRequest>> waiting_;
  std::uint64_t nextId_;
  bool shutDown_;
  bool recording_;
  std::vector<HttpRecord> records_;
};

}  // namespace eng
