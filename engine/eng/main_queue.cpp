#include "eng/main_queue.h"

#include "eng/log.h"

namespace eng {

namespace {

constexpr const char* kDropped = "main queue: the game has ended; a task posted from another thread was dropped";

// The director's queue for postToMainThread(); copied under the lock, so that a poster holds its
// share while the main thread clears it.
std::mutex g_currentMutex;
std::shared_ptr<MainQueue> g_current;

}  // namespace

bool MainQueue::post(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!closed_) {
      tasks_.push_back(std::move(fn));
      return true;
    }
  }
  // Outside the lock: destroying fn may run code of its own.
  fn = nullptr;
  log("%s", kDropped);
  return false;
}

void MainQueue::runPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    batch.swap(tasks_);
  }
  for (auto& fn : batch) fn();
}

std::size_t MainQueue::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tasks_.size();
}

void MainQueue::clear() {
  std::vector<std::function<void()>> dropped;
  std::lock_guard<std::mutex> lock(mutex_);
  dropped.swap(tasks_);
}

void MainQueue::close() {
  std::vector<std::function<void()>> dropped;
  std::lock_guard<std::mutex> lock(mutex_);
  closed_ = true;
  dropped.swap(tasks_);
}

bool MainQueue::isClosed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return closed_;
}

void MainQueue::setCurrent(std::shared_ptr<MainQueue> queue) {
  std::shared_ptr<MainQueue> old;
  std::lock_guard<std::mutex> lock(g_currentMutex);
  old.swap(g_current);
  g_current = std::move(queue);
}

bool postToMainThread(std::function<void()> fn) {
  std::shared_ptr<MainQueue> queue;
  {
    std::lock_guard<std::mutex> lock(g_currentMutex);
    queue = g_current;
  }
  if (queue) return queue->post(std::move(fn));
  fn = nullptr;
  log("%s", kDropped);
  return false;
}

}  // namespace eng
