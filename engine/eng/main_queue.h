// Thread-safe queue of work posted to the main thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {

// The director owns its queue through a shared pointer; a thread that posts to it later keeps a
// share (Director::sharedMainQueue()) or posts through postToMainThread(), so that no post ever
// reaches a destroyed queue. When the game ends the director closes its queue first: from then on
// every post is dropped with a log line.
class MainQueue {
 public:
  // Queues fn to run on the main thread in the next frame's queue phase. Safe from any thread.
  // After close() fn is dropped (destroyed on the calling thread) with a log line; false then.
  bool post(std::function<void()> fn);
  // Runs every task queued before the call, in posting order; tasks they post wait for the next call.
  void runPending();
  // Number of tasks waiting.
  std::size_t pending() const;
  // Drops every waiting task without running it.
  void clear();
  // Drops every waiting task and refuses every later post (main thread, as the game ends).
  void close();
  bool isClosed() const;

  // The queue postToMainThread() posts to: the director's, set when it is made and cleared when it
  // is destroyed (Director only).
  static void setCurrent(std::shared_ptr<MainQueue> queue);

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
  bool closed_ = false;
};

// Posts fn to the director's main queue from any thread. With no director (the game has not
// started or has ended) or a closed queue, fn is dropped with a log line and false returned.
bool postToMainThread(std::function<void()> fn);

}  // namespace eng
