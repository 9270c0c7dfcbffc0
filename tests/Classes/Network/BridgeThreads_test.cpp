// The three native entry points called from several host threads at once while the main thread
// runs frames; run under ThreadSanitizer by tools/test.d/tsan.sh.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Network/bridge_fixture.h"
#include "Data/UserData.h"
#include "Network/JniEntryPoints.h"
#include "Scene/MapScene.h"

namespace {

class BridgeThreadsTest : public tw::BridgeTest {};

TEST_F(BridgeThreadsTest, EveryEntryPointFromOtherThreadsRunsItsWorkOnTheMainThreadInOrder) {
  constexpr int kThreads = 3;
  constexpr int kCalls = 20;
  MapScene* map = MapScene::getInstance();
  env.runRoot(map);
  eng::Ptr<tw::BridgeListener> shop(eng::createObject<tw::BridgeListener>());
  bridge()->requestBuyItem(shop.get(), &tw::BridgeListener::receive, "item5");
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> workThreads;
  JniAndroid::Selector record = [&](eng::Object* result) {
    workThreads.push_back(std::this_thread::get_id());
    shop->receive(result);
  };
  bridge()->requestBuyItem(shop.get(), record, "item5");

  std::atomic<int> finished{0};
  std::vector<std::thread> hosts;
  for (int t = 0; t < kThreads; ++t) {
    hosts.emplace_back([t, &finished] {
      for (int i = 0; i < kCalls; ++i) {
        const std::string n = std::to_string(t) + "-" + std::to_string(i);
        JniEntryPoints::reciveBuyItem("item5", "order-" + n);
        JniEntryPoints::setUserId("user-" + n);
        JniEntryPoints::reciveBackupSuccess(i % 2 ? "1" : "0");
      }
      finished.fetch_add(1);
    });
  }
  // Frames run while the host threads answer (bounded: they finish long before).
  for (int frame = 0; frame < 100000 && finished.load() < kThreads; ++frame) env.stepFrames(1);
  for (std::thread& host : hosts) host.join();
  env.stepFrames(3);

  EXPECT_EQ(requestsContaining("/ZVR/inapp_info.php"), kThreads * kCalls);
  EXPECT_EQ(requestsContaining("/picture"), kThreads * kCalls);
  EXPECT_EQ(env.logCount("MapScene: backup done"), kThreads * kCalls / 2);
  EXPECT_EQ(env.logCount("MapScene: backup failed"), kThreads * kCalls / 2);
  EXPECT_TRUE(UserData::getInstance()->getisAppLogin());
  EXPECT_EQ(UserData::getInstance()->getUserID()->str().rfind("user-", 0), 0u);
  // The waiting listener was called once, on the main thread, with one of the answers.
  ASSERT_EQ(shop->received.size(), 1u);
  EXPECT_EQ(shop->received[0][0], "item5");
  ASSERT_EQ(workThreads.size(), 1u);
  EXPECT_EQ(workThreads[0], mainThread);
}

}  // namespace
