// Decodes image files on a loader thread and hands the pixels back on the main thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "eng/image/image.h"

namespace eng {

class MainQueue;

class ImageLoader {
 public:
  // Called on the main thread with the decoded image, or nullopt when it could not be read.
  using Done = std::function<void(std::optional<Image>)>;

  // Results are posted to queue, which must outlive the loader.
  explicit ImageLoader(MainQueue& queue);
  // Drops the waiting files, waits for the one being decoded; no call-back runs afterwards.
  ~ImageLoader();
  ImageLoader(const ImageLoader&) = delete;
  ImageLoader& operator=(const ImageLoader&) = delete;

  // Queues a resource for decoding (the name is resolved now, on the main thread). The thread
  // starts with the first request.
  void load(const std::string& name, Done done);
  // Blocks until every queued file is decoded and its result posted (tests, shutdown).
  void waitUntilIdle();
  // Files queued or being decoded.
  std::size_t pending() const;

 private:
  struct Job {
    std::string name;
    std::string path;
    Done done;
  };
  void run();

  MainQueue& queue_;
  // Posted results hold a weak reference: once the loader is gone they do nothing.
  std::shared_ptr<bool> alive_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  std::size_t busy_;
  bool stopping_;
  std::thread thread_;
};

}  // namespace eng
