/*
 * Exercises the director's main queue: closures posted from any thread are held until a frame is
 * stepped, then run on the main thread in that frame's queue phase. The tests cover order per
 * thread, tasks that post further tasks, and posting while frames run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "eng/director.h"
#include "support/engine_test.h"

namespace {

using eng::Director;
using eng::FramePhase;

class MainQueueTest : public tw::EngineTest {};

TEST_F(MainQueueTest, PostsFromSeveralThreadsRunInTheNextFramesQueuePhaseInOrderPerThread) {
  Director& d = Director::instance();
  constexpr int kThreads = 6;
  constexpr int kPosts = 500;
  FramePhase phase = FramePhase::Input;
  d.setPhaseObserver([&](FramePhase p) { phase = p; });
  // Needs no lock, because the worker threads only post closures that refer to it.
  std::vector<std::pair<int, int>> ran;  // (thread, index), touched on the main thread only
  int outsideQueuePhase = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPosts; ++i) {
        d.mainQueue().post([&, t, i] {
          if (phase != FramePhase::MainQueue) ++outsideQueuePhase;
          ran.emplace_back(t, i);
        });
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs before the frame";
  env.stepFrames(1);
  ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kPosts));
  EXPECT_EQ(outsideQueuePhase, 0);
  std::map<int, int> last;
  for (auto [t, i] : ran) {
    auto it = last.find(t);
    // Only the order within one thread is fixed: after index 4 of thread 2 the next entry of
    // thread 2 must be 5, whatever other threads put between them.
    EXPECT_TRUE(it == last.end() ? i == 0 : i == it->second + 1) << "thread " << t << " index " << i;
    last[t] = i;
  }
  // The observer refers to the local phase, so it must be gone before this function returns.
  d.setPhaseObserver(nullptr);
}

TEST_F(MainQueueTest, TasksPostedByATaskWaitForTheNextFrame) {
  Director& d = Director::instance();
  int inner = 0;
  d.mainQueue().post([&] { d.mainQueue().post([&] { ++inner; }); });
  env.stepFrames(1);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(d.mainQueue().pending(), 1u);
  env.stepFrames(1);
  EXPECT_EQ(inner, 1);
}

TEST_F(MainQueueTest, PostingWhileTheFrameRunsIsSafe) {
  Director& d = Director::instance();
  std::atomic<bool> stop{false};
  std::atomic<int> posted{0};
  int ran = 0;
  std::thread poster([&] {
    while (!stop.load() && posted.load() < 100000) {
      d.mainQueue().post([&] { ++ran; });
      posted.fetch_add(1);
    }
  });
  for (int i = 0; i < 50; ++i) env.stepFrames(1);
  stop.store(true);
  poster.join();
  // Runs whatever was posted after the fiftieth frame emptied the queue; the two counts are only
  // comparable after this and the join.
  env.stepFrames(1);
  EXPECT_EQ(ran, posted.load());
}

}  // namespace
