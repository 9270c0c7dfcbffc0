// Thread-safe queue of work posted to the main thread.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainQueue {
 public:
  // Queues fn to run on the main thread in the next frame's queue phase. Safe from any thread.
  void post(std::function<void()> fn);
  // Runs every task queued before the call, in posting order; tasks they post wait for the next call.
  void runPending();
  // Number of tasks waiting.
  std::size_t pending() const;
  // Drops every waiting task without running it.
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace eng
