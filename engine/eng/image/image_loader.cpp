/*
 * Runs a single worker thread that takes jobs in the order they were queued and posts each result
 * to the main queue. mutex_ guards jobs_, busy_ and stopping_; wake_ signals work or stopping,
 * idle_ a finished job.
 */
#include "eng/image/image_loader.h"

#include "eng/file_utils.h"
#include "eng/image/image_decoder.h"
#include "eng/main_queue.h"

namespace eng {

ImageLoader::ImageLoader(MainQueue& queue)
    : queue_(queue), alive_(std::make_shared<bool>(true)), busy_(0), stopping_(false) {}

ImageLoader::~ImageLoader() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  // Joined without holding the mutex, because run() needs it to see stopping_.
  if (thread_.joinable()) thread_.join();
  alive_.reset();
}

void ImageLoader::load(const std::string& name, Done done) {
  std::string path = FileUtils::instance().fullPathForFilename(name);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({name, std::move(path), std::move(done)});
    // Started under the lock, so the new thread cannot look at the queue before load() releases
    // it.
    if (!thread_.joinable()) thread_ = std::thread(&ImageLoader::run, this);
  }
  wake_.notify_one();
}

void ImageLoader::waitUntilIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

std::size_t ImageLoader::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.size() + busy_;
}

void ImageLoader::run() {
  std::weak_ptr<bool> alive = alive_;
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Raised under the same lock as the pop, so a job is always counted as either queued or
      // busy.
      ++busy_;
    }
    auto image = std::make_shared<std::optional<Image>>(loadImagePath(job.path, job.name));
    // Posted before busy_ drops, so the result is already in the queue when waitUntilIdle()
    // returns.
    queue_.post([alive, image, done = std::move(job.done)]() mutable {
      if (alive.expired() || !done) return;
      done(std::move(*image));
    });
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --busy_;
    }
    idle_.notify_all();
  }
}

}  // namespace eng
