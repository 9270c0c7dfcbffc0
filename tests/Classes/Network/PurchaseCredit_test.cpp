// The one credit rule of store purchases: every product credited once, by the bridge, whether or
// not its listener still waits, and never as another product.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/Network/bridge_fixture.h"
#include "Data/UserData.h"
#include "Network/JniEntryPoints.h"
#include "Network/ManagerGameServer.h"
#include "Network/ManagerGameServerDelegate.h"
#include "Network/ManagerPlant.h"

namespace {

using tw::BridgeListener;

// What the player holds that a purchase can change.
struct Holdings {
  int hearts;
  int coins;
  int food;
  std::vector<int> keys;
  std::vector<bool> gates;
  std::vector<int> pots;
  bool operator==(const Holdings&) const = default;
};

Holdings holdings() {
  UserData* user = UserData::getInstance();
  Holdings h{user->getheart(), user->getcoin(), user->getitem5(), {}, {}, {}};
  for (int g = 0; g < UserData::kGates; ++g) {
    h.keys.push_back(user->getKeyCount(g));
    h.gates.push_back(user->getKeyMission(g));
  }
  for (int p = 0; p < UserData::kPots; ++p) h.pots.push_back(ManagerPlant::sharedManagerPlant()->getPot(p));
  return h;
}

// A key popup's part of the road: on the hand-over it sends the key's second report itself and
// hears of it.
class KeyListener : public BridgeListener, public ManagerGameServerDelegate {
 public:
  ~KeyListener() override { ManagerGameServer::sharedManager()->deleteDelegate(this); }
  void receiveKey(eng::Object* result) {
    receive(result);
    sentReport = JniAndroid::sharedJniAndroid()->sendKeyReport(this);
  }
  void reciveGameServer(ManagerGameServer*, int id, bool ok) override { reports.push_back(ok ? id : -id); }
  bool sentReport = false;
  std::vector<int> reports;
};

class PurchaseCreditTest : public tw::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    UserData::getInstance()->setcoin(100);
  }
  // The host answers from its own thread's entry point; the main thread runs two frames.
  void answer(const std::string& product, const std::string& order) {
    JniEntryPoints::reciveBuyItem(product, order);
    env.stepFrames(2);
  }
};

TEST_F(PurchaseCreditTest, EveryProductIsCreditedOnceWithOrWithoutAWaitingListener) {
  const struct {
    const char* product;
    int context;  // with a listener; without one, a key goes to the gate three further on
    int reports;
    std::function<void(Holdings&, int)> gain;
  } cases[] = {
      {"heart_buy_0", -1, 1, [](Holdings& h, int) { h.hearts += 5; }},
      {"heart_buy_1", -1, 1, [](Holdings& h, int) { h.hearts += 11; }},
      {"heart_buy_2", -1, 1, [](Holdings& h, int) { h.hearts += 30; }},
      {"heart_buy_3", -1, 1, [](Holdings& h, int) { h.hearts += 70; }},
      {"fullkey", 2, 2, [](Holdings& h, int gate) { h.keys[gate] = 3, h.gates[gate] = true; }},
      {"shopitem1", -1, 1, [](Holdings& h, int) { h.coins += 5000; }},
      {"shopitem2", -1, 1, [](Holdings& h, int) { h.coins += 25500; }},
      {"shopitem3", -1, 1, [](Holdings& h, int) { h.coins += 52000; }},
      {"shopitem4", -1, 1, [](Holdings& h, int) { h.coins += 160000; }},
      {"shopitem5", -1, 1, [](Holdings& h, int) { h.coins += 275000; }},
      {"item5", -1, 1, [](Holdings& h, int) { h.food += 3; }},
      {"plant0_up5", 0, 1, [](Holdings& h, int) { h.pots[0] += 1; }},
      {"plant2_up6", 2, 1, [](Holdings& h, int) { h.pots[2] += 1; }},
      {"fullkey0", 1, 0, [](Holdings&, int) {}},
      {"heart_buy_4", -1, 1, [](Holdings&, int) {}},
      {"", -1, 1, [](Holdings&, int) {}},
  };
  for (bool waiting : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.product) + (waiting ? " with a listener" : " without one"));
      const int context = !waiting && std::string(c.product) == "fullkey" ? c.context + 3 : c.context;
      const Holdings before = holdings();
      const int reportsBefore = requestsContaining("/ZVR/inapp_info.php");
      eng::Ptr<BridgeListener> popup(eng::createObject<BridgeListener>());
      bridge()->requestBuyItem(popup.get(), &BridgeListener::receive, c.product, context);
      if (!waiting) bridge()->deleteCallback(popup.get());
      answer(c.product, "order-7");
      Holdings expected = before;
      c.gain(expected, context);
      EXPECT_EQ(holdings(), expected);
      EXPECT_EQ(popup->received.size(), waiting ? 1u : 0u);
      // Nothing more arrives later.
      env.stepFrames(5);
      EXPECT_EQ(holdings(), expected);
      EXPECT_EQ(requestsContaining("/ZVR/inapp_info.php") - reportsBefore, c.reports);
    }
  }
}

TEST_F(PurchaseCreditTest, AKeyWhosePopupIsDestroyedBeforeTheAnswerIsCreditedOnceAndReportedTwice) {
  {
    eng::Ptr<KeyListener> popup(eng::createObject<KeyListener>());
    bridge()->requestBuyItem(popup.get(), &KeyListener::receiveKey, "fullkey", 5);
  }
  env.stepFrames(1);
  EXPECT_FALSE(bridge()->hasListener());
  answer("fullkey", "key-order");
  EXPECT_EQ(UserData::getInstance()->getKeyCount(5), 3);
  EXPECT_TRUE(UserData::getInstance()->getKeyMission(5));
  EXPECT_EQ(requestsContaining("item=fullkey&platform=android&order=key-order"), 2)
      << testing::PrintToString(requestsSent());
  EXPECT_EQ(ManagerGameServer::sharedManager()->getClientDataWithID("keystage_no")->str(), "5");

  // Destroyed between the answer and the hand-over: the bridge sends the report at the hand-over.
  {
    eng::Ptr<KeyListener> popup(eng::createObject<KeyListener>());
    bridge()->requestBuyItem(popup.get(), &KeyListener::receiveKey, "fullkey", 7);
    JniEntryPoints::reciveBuyItem("fullkey", "late-order");
    env.stepFrames(1);
  }
  EXPECT_EQ(UserData::getInstance()->getKeyCount(7), 3);
  EXPECT_EQ(requestsContaining("order=late-order"), 1);
  env.stepFrames(2);
  EXPECT_EQ(requestsContaining("order=late-order"), 2);
}

TEST_F(PurchaseCreditTest, AKeyPopupThatStillWaitsSendsTheSecondReportItselfAndHearsOfIt) {
  eng::Ptr<KeyListener> popup(eng::createObject<KeyListener>());
  bridge()->requestBuyItem(popup.get(), &KeyListener::receiveKey, "fullkey", 1);
  JniEntryPoints::reciveBuyItem("fullkey", "key-1");
  env.stepFrames(1);
  // Credited as the answer arrives; the popup hears of it one frame interval later.
  EXPECT_EQ(UserData::getInstance()->getKeyCount(1), 3);
  EXPECT_EQ(requestsContaining("inapp_info"), 1);
  env.stepFrames(1);
  EXPECT_TRUE(popup->sentReport);
  EXPECT_EQ(popup->reports, std::vector<int>{21});
  EXPECT_EQ(requestsContaining("item=fullkey&platform=android&order=key-1"), 2);
  env.stepFrames(5);
  EXPECT_EQ(requestsContaining("inapp_info"), 2);
}

TEST_F(PurchaseCreditTest, AnAnswerIsCreditedAsItsOwnProductNeverAsTheOneTheListenerAskedFor) {
  eng::Ptr<KeyListener> keys(eng::createObject<KeyListener>());
  bridge()->requestBuyItem(keys.get(), &KeyListener::receiveKey, "fullkey", 2);
  answer("heart_buy_0", "o-1");
  EXPECT_EQ(UserData::getInstance()->getheart(), 10);
  EXPECT_FALSE(UserData::getInstance()->getKeyMission(2));
  // The key popup heard of a purchase, but no key is owed, so it reports and opens nothing.
  ASSERT_EQ(keys->received.size(), 1u);
  EXPECT_FALSE(keys->sentReport);
  EXPECT_EQ(requestsContaining("inapp_info"), 1);
  // The key's own answer still finds the gate its request remembered.
  answer("fullkey", "o-2");
  EXPECT_EQ(UserData::getInstance()->getKeyCount(2), 3);
}

TEST_F(PurchaseCreditTest, AKeyIsCreditedToTheGateOfItsLatestRequestAndNeverWithoutOne) {
  eng::Ptr<BridgeListener> popup(eng::createObject<BridgeListener>());
  // Gate 3's purchase was cancelled in the store; gate 6's went through.
  bridge()->requestBuyItem(popup.get(), &BridgeListener::receive, "fullkey", 3);
  bridge()->requestBuyItem(popup.get(), &BridgeListener::receive, "fullkey", 6);
  answer("fullkey", "o-6");
  EXPECT_EQ(UserData::getInstance()->getKeyCount(6), 3);
  EXPECT_EQ(UserData::getInstance()->getKeyCount(3), 0);
  // The cancelled request is still remembered for a late answer; an answer beyond every request
  // names no gate, credits nothing and owes no second report.
  answer("fullkey", "o-x");
  answer("fullkey", "o-y");
  EXPECT_EQ(UserData::getInstance()->getKeyCount(3), 3);
  EXPECT_EQ(env.logCount("purchase fullkey names no key gate (-1); nothing credited"), 1);
  EXPECT_EQ(requestsContaining("inapp_info"), 2 + 2 + 1);
}

TEST_F(PurchaseCreditTest, APotUpgradeWithoutItsRequestRaisesThePotItsIdNamesAndStopsAtTheTop) {
  ManagerPlant* farm = ManagerPlant::sharedManagerPlant();
  answer("plant1_up5", "o-1");
  EXPECT_EQ(farm->getPot(1), 1);
  farm->setPot(0, 6);
  answer("plant0_up6", "o-2");
  EXPECT_EQ(farm->getPot(0), 6);
  EXPECT_EQ(env.logCount("purchase plant0_up6 finds pot 0 at the top level"), 1);
}

}  // namespace
