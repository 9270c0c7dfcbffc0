/*
 * Hands requests from the main thread to a worker pool and brings the outcomes back through the
 * main queue. send() copies the wire data into a job, files the request under the job's id and
 * wakes a worker; work() runs the transfer and posts the outcome; deliver() finds the request by
 * id, builds the response and runs the call-back. The mutex guards the job queue, busy_ and
 * stopping_, while waiting_ and the records belong to the main thread and need no lock.
 */
#include "eng/http/http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <cmath>

#include "eng/director.h"
#include "eng/log.h"
#include "eng/main_queue.h"
#include "eng/reset_hooks.h"

namespace eng {

namespace {

constexpr double kDefaultConnectTimeout = 10.0;
constexpr double kDefaultTimeout = 30.0;

HttpClient* g_client = nullptr;
double g_connectTimeout = kDefaultConnectTimeout;
double g_timeout = kDefaultTimeout;
std::size_t g_maxReplyBytes = HttpClient::kDefaultMaxReplyBytes;

// The shared client and the time-out settings are torn down together between tests.
void ensureResetHook() {
  // The setters come through here as well as instance(), so limits changed before a client exists
  // are restored too.
  registerResetHookOnce(&g_client, [] {
    HttpClient::resetInstance();
    g_connectTimeout = kDefaultConnectTimeout;
    g_timeout = kDefaultTimeout;
    g_maxReplyBytes = HttpClient::kDefaultMaxReplyBytes;
  });
}

long milliseconds(double seconds) {
  // Written as a negation so that NaN also ends up as 0.
  if (!(seconds > 0)) return 0;  // curl reads 0 as its own default (connect) or no limit (total)
  // At least 1, so a tiny limit does not turn into 0: 0.0002 s rounds to 0 ms and is raised to 1.
  return std::max(1L, std::lround(seconds * 1000.0));
}

}  // namespace

HttpClient& HttpClient::instance() {
  if (!g_client) {
    g_client = new HttpClient();
    ensureResetHook();
  }
  return *g_client;
}

void HttpClient::resetInstance() {
  HttpClient* client = g_client;
  // Cleared before the delete, so nothing the destructor sets off can reach the dying client
  // through g_client.
  g_client = nullptr;
  delete client;
}

void HttpClient::setConnectTimeout(double seconds) {
  ensureResetHook();
  g_connectTimeout = seconds;
}

double HttpClient::connectTimeout() { return g_connectTimeout; }

void HttpClient::setTimeout(double seconds) {
  ensureResetHook();
  g_timeout = seconds;
}

double HttpClient::timeout() { return g_timeout; }

void HttpClient::setMaxReplyBytes(std::size_t bytes) {
  ensureResetHook();
  g_maxReplyBytes = bytes;
}

std::size_t HttpClient::maxReplyBytes() { return g_maxReplyBytes; }

HttpClient::HttpClient()
    : link_(std::make_shared<Link>(Link{this})),
      busy_(0),
      stopping_(false),
      stop_(false),
      nextId_(1),
      shutDown_(false),
      recording_(false) {}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::send(HttpRequest* request) {
  if (!request) return;
  if (shutDown_) {
    log("HttpClient: shut down, request not sent: %s", request->url().c_str());
    return;
  }
  if (recording_)
    records_.push_back({request->method(), request->url(), request->headers(), request->body(), request->tag()});
  std::vector<std::string> leftOut;
  Job job{nextId_++, {}, Director::instance().sharedMainQueue()};
  // Everything the worker needs is copied here on the sending thread; workers touch neither the
  // request nor the global limits.
  job.wire.method = request->method();
  job.wire.url = request->url();
  job.wire.headerLines = wireHeaderLines(request->headers(), &leftOut);
  if (request->method() == HttpMethod::Post) job.wire.body = request->body();
  job.wire.connectTimeoutMs = milliseconds(g_connectTimeout);
  job.wire.totalTimeoutMs = milliseconds(g_timeout);
  job.wire.maxReplyBytes = g_maxReplyBytes;
  for (const std::string& line : leftOut) log("HttpClient: header line \"%s\" not sent (no colon)", line.c_str());

  waiting_.emplace(job.id, Ptr<HttpRequest>(request));
  if (workers_.empty()) startWorkers();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wakeWorkers_.notify_one();
}

void HttpClient::startWorkers() {
  static std::once_flag curlReady;
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  // All transfers exist before the first thread starts, because work() indexes this vector without
  // a lock.
  for (int i = 0; i < kWorkers; ++i) transfers_.push_back(std::make_unique<HttpTransfer>());
  for (std::size_t i = 0; i < transfers_.size(); ++i) workers_.emplace_back([this, i] { work(i); });
}

void HttpClient::work(std::size_t index) {
  HttpTransfer& transfer = *transfers_[index];
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wakeWorkers_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Raised under the same lock that takes the job, so waitUntilIdle() cannot see an empty
      // queue and no busy worker in between.
      ++busy_;
    }
    auto outcome = std::make_shared<HttpOutcome>(transfer.run(job.wire, stop_));
    // Posted before the job counts as finished, so that waitUntilIdle() means "all replies queued".
    if (!stop_.load()) {
      job.queue->post([link = link_, id = job.id, outcome] {
        if (link->client) link->client->deliver(id, std::move(*outcome));
      });
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --busy_;
      if (busy_ == 0 && jobs_.empty()) idle_.notify_all();
    }
  }
}

void HttpClient::deliver(std::uint64_t id, HttpOutcome outcome) {
  auto found = waiting_.find(id);
  if (found == waiting_.end()) return;
  // Taken out before the call-back runs, so pendingReplies() no longer counts it and the call-back
  // may send new requests.
  Ptr<HttpRequest> request = std::move(found->second);
  waiting_.erase(found);
  // Only 200 counts as success: a completed 204 gives ok false and "HTTP status 204", with its
  // body still passed on. A transfer that did not complete keeps its own error text.
  bool ok = outcome.completed && outcome.status == 200;
  std::string error = std::move(outcome.error);
  if (outcome.completed && !ok) error = "HTTP status " + std::to_string(outcome.status);
  HttpCallback callback = request->callback();
  if (!callback) return;
  HttpResponse* response =
      HttpResponse::create(request.get(), ok, outcome.status, std::move(outcome.body), std::move(error));
  callback(this, response);
}

void HttpClient::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  link_->client = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so a worker about to sleep cannot miss the notification below.
    stopping_ = true;
    jobs_.clear();
  }
  // Set before wake(), so a transfer that is woken already finds the flag raised.
  stop_.store(true);
  wakeWorkers_.notify_all();
  for (auto& transfer : transfers_) transfer->wake();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
  // Must follow the joins, since each worker holds a reference to its transfer until it returns.
  transfers_.clear();
  idle_.notify_all();
  waiting_.clear();
}

bool HttpClient::waitUntilIdle(double seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto limit = std::chrono::duration<double>(seconds);
  // Shutdown also ends the wait, and then the result is true.
  return idle_.wait_for(lock, limit, [this] { return stopping_ || (busy_ == 0 && jobs_.empty()); });
}

}  // namespace eng
