// A purchase, a backup and a restore through the stand-in host and the stand-in game server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/support/local_server.h"
#include "Data/UserData.h"
#include "Network/JniAndroid.h"
#include "Network/ManagerGameServer.h"
#include "Scene/MapScene.h"
#include "eng/director.h"
#include "eng/http/http_client.h"
#include "stand_in_host.h"
#include "support/engine_test.h"

namespace {

// Waits for a purchase the way the shop does (the bridge credits the product) and records what the
// server client reports.
class Shop : public eng::Object, public ManagerGameServerDelegate {
 public:
  bool init() { return true; }
  // The bridge was given this object as the target of receiveBilling, so it is taken out before
  // the memory goes; a later answer could otherwise call a destroyed Shop.
  ~Shop() override { JniAndroid::sharedJniAndroid()->deleteCallback(this); }
  void receiveBilling(eng::Object* result) {
    // Only a pair is taken, with the order id at index 1. A result of another shape leaves orders
    // empty, which the size check in the test then catches.
    auto* pair = dynamic_cast<eng::ObjectArray*>(result);
    if (!pair || pair->count() != 2) return;
    orders.push_back(pair->atAs<eng::Text>(1)->str());
  }
  void reciveGameServer(ManagerGameServer*, int id, bool ok) override { reports.push_back({id, ok}); }
  std::vector<std::string> orders;
  std::vector<std::pair<int, bool>> reports;
};

class BridgeRoundTripTest : public tw::EngineTest {
 protected:
  // The server comes first because pointGameAt needs its address; declared before the host, it is
  // also destroyed after it.
  BridgeRoundTripTest() : server(env.writablePath()), host({"1.0.0", "round-trip-user", true, true}) {
    tw::pointGameAt(server->address());
    JniAndroid::sharedJniAndroid();
  }
  ~BridgeRoundTripTest() override {
    // This runs before the members are destroyed: the host finishes its answers, then the HTTP
    // client goes while the server is still up.
    host.waitForAnswers();
    eng::HttpClient::resetInstance();
  }
  // Frames until the host has answered and every HTTP reply is handed over (bounded).
  void settle() {
    // An answer handled in a frame may cause new work, so waiting and stepping repeat until both
    // queues are empty, for at most 50 turns or 100 frames.
    for (int i = 0; i < 50; ++i) {
      host.waitForAnswers();
      eng::HttpClient::instance().waitUntilIdle(10);
      env.stepFrames(2);
      if (eng::Director::instance().mainQueue().pending() == 0 && eng::HttpClient::instance().pendingReplies() == 0)
        return;
    }
    ADD_FAILURE() << "the host or the server did not settle";
  }

  tw::LocalServer server;
  StandInHost host;
};

TEST_F(BridgeRoundTripTest, PurchaseBackupAndRestoreEndWithThePlayersValues) {
  UserData* user = UserData::getInstance();
  JniAndroid::sharedJniAndroid()->onFacebookLogin(nullptr, nullptr);
  settle();
  ASSERT_TRUE(user->getisAppLogin());
  ASSERT_EQ(user->getUserID()->str(), "round-trip-user");

  eng::Ptr<Shop> shop(eng::createObject<Shop>());
  const int items = user->getitem5();
  JniAndroid::sharedJniAndroid()->requestBuyItem(shop.get(), &Shop::receiveBilling, "item5");
  settle();
  ASSERT_EQ(shop->orders.size(), 1u);
  EXPECT_EQ(user->getitem5(), items + 3);
  const std::vector<gameserver::PurchaseReport> purchases = server->log().purchases();
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(purchases[0].orderId, shop->orders[0]);
  EXPECT_EQ(purchases[0].item, "item5");

  user->setcoin(4321);
  MapScene* map = MapScene::getInstance();
  env.runRoot(map);
  map->BackupStart();
  settle();
  ASSERT_EQ(map->lastBackupResult(), true);
  EXPECT_TRUE(server->backups().get("round-trip-user").has_value());

  // These overwrite the backed-up 4321 coins and the item count, so the values checked below can
  // only come from the restore and not from what was left in memory.
  user->setcoin(7);
  user->setitem5(0);
  ManagerGameServer* client = ManagerGameServer::sharedManager();
  client->setClientDataWithID("facebook_id", user->getUserID()->c_str());
  client->requestSeverWithID(ManagerGameServer::kIdRestore, shop.get());
  settle();
  EXPECT_EQ(shop->reports, (std::vector<std::pair<int, bool>>{{ManagerGameServer::kIdRestore, true}}));
  EXPECT_EQ(user->getcoin(), 4321);
  EXPECT_EQ(user->getitem5(), items + 3);
  // The client was given a plain pointer to the shop, which is released at the end of this scope.
  client->deleteDelegate(shop.get());
}

}  // namespace
