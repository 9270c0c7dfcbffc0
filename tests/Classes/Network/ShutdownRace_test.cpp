// The game ends, many times over, while HTTP transfers are finishing on the client's workers and
// host answers come from several threads; nothing may reach the main queue or the director once
// they are gone. Run under AddressSanitizer with ctest and under ThreadSanitizer by
// tools/test.d/tsan.sh.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Network/bridge_fixture.h"
#include "Network/JniEntryPoints.h"
#include "eng/director.h"
#include "eng/http/http_client.h"
#include "eng/http/http_request.h"
#include "eng/main_queue.h"
#include "eng/shutdown.h"

namespace {

class ShutdownRaceTest : public tw::BridgeTest {};

TEST_F(ShutdownRaceTest, TheGameEndsWhileTransfersAndHostAnswersAreInFlight) {
  constexpr int kRounds = 30;
  constexpr int kHostThreads = 3;
  constexpr int kTransfers = 12;
  std::atomic<int> replies{0};
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    eng::Director::instance();
    std::atomic<bool> stop{false};
    std::vector<std::thread> hosts;
    for (int t = 0; t < kHostThreads; ++t) {
      // Each answer leads to a transfer of its own on the main thread (a picture download, a
      // purchase report), so transfers keep starting until the end.
      hosts.emplace_back([&stop, t, round] {
        for (int i = 0; !stop.load(); ++i) {
          const std::string n = std::to_string(round) + "-" + std::to_string(t) + "-" + std::to_string(i);
          switch (i % 3) {
            case 0:
              JniEntryPoints::setUserId("user-" + n);
              break;
            case 1:
              JniEntryPoints::reciveBuyItem("item5", "order-" + n);
              break;
            default:
              JniEntryPoints::reciveBackupSuccess("1");
          }
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      });
    }
    for (int i = 0; i < kTransfers; ++i) {
      eng::HttpRequest* request = eng::HttpRequest::create();
      request->setUrl(server->address() + "/ZVR/get_version.php");
      request->setCallback([&replies](eng::HttpClient*, eng::HttpResponse*) { replies.fetch_add(1); });
      eng::HttpClient::instance().send(request);
    }
    // A few frames with replies arriving, then the end at a point that moves from round to round.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1 + round % 7);
    while (std::chrono::steady_clock::now() < until) env.stepFrames(1);
    eng::shutdownEngine();
    EXPECT_EQ(eng::Director::current(), nullptr);
    // Answers keep coming for a moment after the end; each is dropped.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    stop.store(true);
    for (std::thread& host : hosts) host.join();
    // The host answers and replies dropped since are not run by the next game.
    EXPECT_EQ(eng::Director::instance().mainQueue().pending(), 0u);
    eng::Director::resetInstance();
  }
  EXPECT_GT(env.logCount("main queue: the game has ended; a task posted from another thread was dropped"), 0);
}

TEST_F(ShutdownRaceTest, APostAfterTheEndIsDroppedWithALogLine) {
  eng::Director& director = eng::Director::instance();
  std::shared_ptr<eng::MainQueue> held = director.sharedMainQueue();
  int ran = 0;
  EXPECT_TRUE(eng::postToMainThread([&ran] { ++ran; }));
  eng::shutdownEngine();
  std::thread late([&] {
    EXPECT_FALSE(held->post([&ran] { ++ran; }));
    EXPECT_FALSE(eng::postToMainThread([&ran] { ++ran; }));
  });
  late.join();
  env.stepFrames(2);
  EXPECT_EQ(ran, 0) << "a task waiting when the game ended is dropped with the queue";
  EXPECT_EQ(env.logCount("main queue: the game has ended; a task posted from another thread was dropped"), 2);
}

}  // namespace
