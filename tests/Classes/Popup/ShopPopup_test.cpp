// The shop: its tabs, the fence upgrades (with the fence table's bounds), the item tab with the
// item page, the coin packs and the food item through the host's store, and a purchase answered
// after the shop has gone.
#include "Popup/ShopPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Popup/popup_fixture.h"
#include "Network/ManagerGameServer.h"
#include "Popup/ItemPopup.h"
#include "Scene/MapUiLayer.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/SpriteToggle.h"
#include "UI/WarningPopup.h"
#include "eng/layer.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

// Runs the shop on strings and art frames of its own, so that prices, HP texts and pack questions
// can be compared word for word. Fence upgrades and items 1 to 4 are paid in coins within the tap
// or call, while the food item and the coin packs go through the host's store and are credited
// only when answerPurchase replies. Tests set the user data first and then open or refresh the
// shop, because its labels show the values of the last refresh. The last test reaches the shop
// through the map's interface layer.
class ShopPopupTest : public tw::PopupTest {
 protected:
  // The base set-up comes first, as the strings and frames are written into the environment it
  // prepares. The strings are changed in a copy, so the shared table stays as it is for other
  // tests.
  void SetUp() override {
    tw::PopupTest::SetUp();
    std::map<int, std::string> strings = kStrings;
    strings[12] = "HP %d";
    strings[17] = "Store";
    strings[50] = "Buy %s coins (%s)?";
    // Fills strings 162 to 166, one for each coin pack; pack 2 takes "bonus 2" into the second %s
    // of string 50.
    for (int k = 1; k <= 5; ++k) strings[161 + k] = "bonus " + std::to_string(k);
    tw::ui::writeStrings(env, strings);
    eng::testkit::addArtFrames("frames-shop.txt");
  }

  // The shop is hidden before it is opened, so it becomes visible only through its own opening.
  ShopPopup* openShop() {
    ShopPopup* shop = ShopPopup::create();
    shop->setVisible(false);
    return open(shop, 21);
  }
  static std::vector<std::string> storeCalls() { return eng::testkit::hostCallLines("activityPointer"); }
  // A null image or one that is not a sprite gives an empty name, so a comparison fails instead of
  // the test crashing.
  static std::string frameOf(eng::Node* image) {
    auto* sprite = dynamic_cast<eng::Sprite*>(image);
    return sprite ? sprite->frameName() : std::string();
  }
  // Answers the shop's message dialog (opened with its animation).
  void answer(ShopPopup* shop, bool yes) {
    // One wait for the dialog to open and one after the tap for it to close, so the next step
    // finds the shop ready for taps.
    env.stepSeconds(0.4);
    ASSERT_TRUE(isUp(shop->getMessageDialog()));
    tapNode(yes ? shop->getMessageDialog()->getYesButton() : shop->getMessageDialog()->getNoButton());
    env.stepSeconds(0.4);
  }
  // Needs seven levels, since a shorter list would be read past its end. Values are stored as
  // given, even those outside the fence table.
  void setFences(const std::vector<int>& levels) {
    for (int fence = 0; fence < 7; ++fence) user()->setWallLevel(fence, levels[fence]);
  }
};

TEST_F(ShopPopupTest, TheShopOpensOnTheFenceTabAndReopensOnTheTabItWasLeftOn) {
  ShopPopup* shop = openShop();
  ASSERT_NE(shop->getFenceLayer(), nullptr);
  EXPECT_TRUE(shop->getFenceLayer()->isVisible());
  // The layers of the other two tabs do not exist until the tab is first opened.
  EXPECT_EQ(shop->getItemLayer(), nullptr);
  EXPECT_EQ(shop->getCoinLayer(), nullptr);
  EXPECT_FALSE(shop->getTab(ShopPopup::kFenceTab)->getIsEnabled());
  // The current tab is disabled and not toggled; the others are enabled and toggled.
  EXPECT_FALSE(shop->getTab(ShopPopup::kFenceTab)->getIsToggled());
  EXPECT_TRUE(shop->getTab(ShopPopup::kItemTab)->getIsToggled());

  // The current tab's button takes no tap; another's clicks and opens its tab.
  int before = clicks();
  tapNode(shop->getTab(ShopPopup::kFenceTab));
  EXPECT_EQ(clicks(), before);
  tapNode(shop->getTab(ShopPopup::kItemTab));
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_EQ(shop->getShowKind(), ShopPopup::kItemTab);
  EXPECT_TRUE(shop->getItemLayer()->isVisible());
  EXPECT_FALSE(shop->getFenceLayer()->isVisible());
  EXPECT_FALSE(shop->getTab(ShopPopup::kItemTab)->getIsEnabled());
  EXPECT_TRUE(shop->getTab(ShopPopup::kFenceTab)->getIsEnabled());

  // Closed on the item tab, reopened there with fresh labels.
  shop->onClose(shop->getCloseButton());
  env.stepSeconds(0.4);
  // Changed while the shop is closed, so the new texts can only come from the refresh on
  // reopening.
  user()->setcoin(12345);
  user()->setitem2(1000);
  shop->setShow(true);
  env.stepSeconds(0.4);
  EXPECT_EQ(shop->getShowKind(), ShopPopup::kItemTab);
  EXPECT_EQ(shop->getItemCoinLabel()->text(), "12,345");
  // Counts are written plainly, without the thousands comma that coins get.
  EXPECT_EQ(shop->getCountLabel(2)->text(), "1000");

  // A tab opened by the map plays no click; the coin layer is built once.
  before = clicks();
  shop->setShowKind(ShopPopup::kCoinTab);
  eng::Layer* coins = shop->getCoinLayer();
  shop->setShowKind(ShopPopup::kFenceTab);
  shop->setShowKind(ShopPopup::kCoinTab);
  // The same pointer after leaving and coming back: the layer was hidden and shown again, not
  // rebuilt.
  EXPECT_EQ(shop->getCoinLayer(), coins);
  EXPECT_TRUE(coins->isVisible());
  EXPECT_FALSE(shop->getItemLayer()->isVisible());
  EXPECT_EQ(clicks(), before);
  // A kind outside the three opens nothing.
  shop->setShowKind(7);
  EXPECT_TRUE(coins->isVisible());
  // Away from the map the shop makes no map interface layer of its own.
  EXPECT_EQ(MapUiLayer::existingInstance(), nullptr);
}

TEST_F(ShopPopupTest, AFenceCostsItsRowsGoldAndOneStepForEachHigherFence) {
  // The cost is the gold of the fence's level plus a step for each fence on a higher level. At
  // level 1 the step is 100: three higher fences make 1000 + 3 * 100 = 1300. The next HP is the HP
  // of the level above, so 150 follows 100 and 220 follows 150.
  const struct {
    std::vector<int> levels;
    int fence;
    int cost;
    const char* hp;
    const char* nextHp;
  } cases[] = {
      {{1, 1, 1, 1, 1, 1, 1}, 3, 1000, "HP 100", "HP 150"},
      {{1, 3, 3, 1, 2, 1, 1}, 0, 1300, "HP 100", "HP 150"},  // three fences above level 1
      {{2, 3, 3, 1, 2, 1, 1}, 4, 3000, "HP 150", "HP 220"},  // the other level 2 does not count
      {{5, 5, 5, 5, 5, 5, 6}, 2, 22000, "HP 460", "HP 650"},
  };
  ShopPopup* shop = openShop();
  for (const auto& c : cases) {
    setFences(c.levels);
    // setFences changes only the user data, so the open shop must be refreshed before the tap, or
    // it would still show the previous case's levels.
    shop->updateData();
    tapNode(shop->getFenceButton(c.fence));
    EXPECT_EQ(shop->getUpgradeCost(), c.cost) << c.fence;
    EXPECT_EQ(shop->getHpLabel()->text(), c.hp);
    EXPECT_EQ(shop->getNextHpLabel()->text(), c.nextHp);
    EXPECT_TRUE(shop->getUpgradeButton()->isEnabled());
    // The button's tag carries the index of the selected fence; it is -1 when there is nothing to
    // upgrade.
    EXPECT_EQ(shop->getUpgradeButton()->tag(), c.fence);
    EXPECT_TRUE(shop->getCheckMark()->isVisible());
    EXPECT_EQ(shop->getCheckMark()->position(), eng::Vec2(ShopPopup::kFenceSelectX[c.fence], 525));
    EXPECT_EQ(frameOf(shop->getFenceButton(c.fence)->normalImage()),
              "ui_fence_small_00" + std::to_string(c.levels[c.fence]) + ".png");
  }
  // Read after the loop, so it shows the last case: one fence above level 5 adds a step of 2000 to
  // the 20000 of that level.
  EXPECT_EQ(shop->getCostLabel()->text(), "22,000");
}

TEST_F(ShopPopupTest, AnUpgradeWithCoinsEqualToTheCostIsReportedAppliedAndStoredAndToTheTopLevel) {
  // No fence is higher than fence 0, so the price is the plain 20000 of level 5, exactly the coins
  // held.
  setFences({5, 1, 1, 1, 1, 1, 1});
  user()->setcoin(20000);
  ShopPopup* shop = openShop();
  EXPECT_EQ(tw::PopupTest::text(shop->getFenceCoinLabel()), "20,000");
  tapNode(shop->getFenceButton(0));
  EXPECT_EQ(shop->getUpgradeCost(), 20000);
  tapNode(shop->getUpgradeButton());
  // Applied within the tap: request 19 is reported done at once.
  EXPECT_EQ(user()->getcoin(), 0);
  // The level, the coins, the request and the labels are all checked with no frame stepped after
  // the tap.
  EXPECT_EQ(user()->getWallLevel(0), 6);
  const auto bodies = eng::testkit::httpBodies("/updateUpgradeFence");
  ASSERT_EQ(bodies.size(), 1u);
  // The grade sent is the new level, not the one being left, and the payment is the full cost.
  EXPECT_NE(bodies[0].find(R"("fence_seq":"0", "fence_grade":"6", "upgrade_payment":"20000")"), std::string::npos)
      << bodies[0];
  EXPECT_EQ(shop->getFenceCoinLabel()->text(), "0");
  EXPECT_EQ(frameOf(shop->getFenceButton(0)->normalImage()), "ui_fence_small_006.png");
  // The same fence stays selected, now at the top.
  EXPECT_TRUE(shop->getCheckMark()->isVisible());
  EXPECT_FALSE(shop->getUpgradeButton()->isEnabled());
  EXPECT_EQ(shop->getUpgradeButton()->tag(), -1);
  EXPECT_EQ(shop->getUpgradeCost(), 0);
  EXPECT_EQ(shop->getCostLabel()->text(), "");
  EXPECT_EQ(shop->getHpLabel()->text(), "HP 650");
  EXPECT_EQ(shop->getNextHpLabel()->text(), "???");
  EXPECT_EQ(shop->getFenceImage()->frameName(), "ui_fence_big_006.png");
  EXPECT_EQ(shop->getNextFenceImage()->frameName(), "ui_fence_big_100.png");
  // The big images' lower-left corners on their points.
  const eng::Size big = shop->getFenceImage()->contentSize();
  // The sprite's position is its centre, so half its size is added to the corner point.
  EXPECT_EQ(shop->getFenceImage()->position(), eng::Vec2(142 + big.width / 2, 336 + big.height / 2));
  // A tap on the disabled button does nothing.
  tapNode(shop->getUpgradeButton());
  EXPECT_EQ(eng::testkit::httpBodies("/updateUpgradeFence").size(), 1u);
  env.restart();
  // Fetched again after the restart, so the values come from storage and not from the old object.
  EXPECT_EQ(UserData::getInstance()->getcoin(), 0);
  EXPECT_EQ(UserData::getInstance()->getWallLevel(0), 6);
}

TEST_F(ShopPopupTest, AStoredFenceLevelOutsideTheTableIsReadWithinItAsTheBattleReadsIt) {
  // Covers a level above the table, a zero and a negative one, in three different fences.
  setFences({9, 0, -4, 1, 1, 1, 1});
  user()->setcoin(50000);
  ShopPopup* shop = openShop();
  EXPECT_EQ(frameOf(shop->getFenceButton(0)->normalImage()), "ui_fence_small_006.png");
  EXPECT_EQ(frameOf(shop->getFenceButton(1)->normalImage()), "ui_fence_small_001.png");
  // At least one line, as the level may be read and logged several times while the shop is built.
  EXPECT_GE(env.logCount("fence 0 level 9 is outside the fence table; read as 6"), 1);
  // Level 9 reads as the top: nothing to upgrade, and the stored value stays.
  tapNode(shop->getFenceButton(0));
  EXPECT_FALSE(shop->getUpgradeButton()->isEnabled());
  EXPECT_EQ(shop->getHpLabel()->text(), "HP 650");
  EXPECT_EQ(user()->getWallLevel(0), 9);
  // Level -4 reads as level 1: it costs level 1's price (fence 0 counts as a higher fence) and
  // goes to level 2.
  tapNode(shop->getFenceButton(2));
  // 1000 for level 1 plus one step of 100 for fence 0, which reads as 6. Fence 1 holds 0, reads as
  // 1 and adds nothing.
  EXPECT_EQ(shop->getUpgradeCost(), 1100);
  EXPECT_EQ(shop->getHpLabel()->text(), "HP 100");
  tapNode(shop->getUpgradeButton());
  // The new level is counted from the level as read, 1 + 1, and not from the stored -4. Only a
  // purchase replaces the stored value.
  EXPECT_EQ(user()->getWallLevel(2), 2);
  EXPECT_EQ(user()->getcoin(), 48900);
  EXPECT_EQ(DataGameSetup::sharedDataGameSetup()->getFenceTableLevel(9), 6);
  EXPECT_EQ(DataGameSetup::sharedDataGameSetup()->getFenceTableLevel(-4), 1);
}

TEST_F(ShopPopupTest, TooFewCoinsForAnUpgradeAskToOpenTheCoinTab) {
  // One coin short of the 1000 that a level 1 fence costs when no other fence is higher.
  user()->setcoin(999);
  ShopPopup* shop = openShop();
  tapNode(shop->getFenceButton(1));
  tapNode(shop->getUpgradeButton());
  // The same dialog also asks about coin packs; its tag tells which question a "yes" answers.
  EXPECT_EQ(shop->getMessageDialog()->tag(), ShopPopup::kShortCoinsTag);
  EXPECT_EQ(shop->getMessageDialog()->getMessageLabel()->text(), "Not enough coins");
  answer(shop, false);
  EXPECT_EQ(shop->getShowKind(), ShopPopup::kFenceTab);
  // Fence 1 is still selected after the "no", so the button can be tapped again without choosing
  // it anew.
  tapNode(shop->getUpgradeButton());
  answer(shop, true);
  EXPECT_EQ(shop->getShowKind(), ShopPopup::kCoinTab);
  EXPECT_FALSE(shop->getTab(ShopPopup::kCoinTab)->getIsEnabled());
  EXPECT_TRUE(storeCalls().empty());
  // Even the "yes" only changes the tab: no upgrade is sent, and coins and level stay as they
  // were.
  EXPECT_TRUE(eng::testkit::httpBodies("/updateUpgradeFence").empty());
  EXPECT_EQ(user()->getcoin(), 999);
  EXPECT_EQ(user()->getWallLevel(1), 1);
}

TEST_F(ShopPopupTest, TheItemTabShowsThePriceOfOneMoreAndBuysThroughTheItemPage) {
  user()->setcoin(10000);
  user()->setitem1(3);
  ShopPopup* shop = openShop();
  tapNode(shop->getTab(ShopPopup::kItemTab));
  // An item's price rises with the number owned: item 1 costs 2,000 with three in hand and 2,500
  // after the fourth.
  EXPECT_EQ(shop->getPriceLabel(1)->text(), "2,000");
  EXPECT_EQ(shop->getPriceLabel(2)->text(), "1,500");
  EXPECT_EQ(shop->getPriceLabel(4)->text(), "4,000");
  // Item 5 has no coin price; its label shows string 17 because it is sold in the host's store.
  EXPECT_EQ(shop->getPriceLabel(5)->text(), "Store");
  EXPECT_EQ(shop->getCountLabel(1)->text(), "3");
  EXPECT_EQ(frameOf(shop->getItemButton(5)->normalImage()), "ui_shop_cash_box_ios.png");
  // Item 3 opened and closed, then item 1.
  tapNode(shop->getItemButton(3));
  env.stepSeconds(0.4);
  // Opening item 3 first shows that the shared page takes on the new kind and tag for item 1, so
  // the purchase goes to the right item.
  EXPECT_EQ(shop->getItemPage()->getItemKind(), 3);
  shop->getItemPage()->onClose(nullptr);
  env.stepSeconds(0.4);
  tapNode(shop->getItemButton(1));
  env.stepSeconds(0.4);
  ASSERT_TRUE(isUp(shop->getItemPage()));
  EXPECT_EQ(shop->getItemPage()->tag(), 1);
  shop->getItemPage()->onBuy(nullptr);
  EXPECT_EQ(user()->getitem1(), 4);
  // 10000 less the 2,000 shown before the purchase; the shop's own labels follow without a further
  // call.
  EXPECT_EQ(user()->getcoin(), 8000);
  EXPECT_EQ(shop->getCountLabel(1)->text(), "4");
  EXPECT_EQ(shop->getPriceLabel(1)->text(), "2,500");
  EXPECT_EQ(shop->getItemCoinLabel()->text(), "8,000");
  // Each of the page's two reports sends request 31 with the player's id alone.
  const auto states = eng::testkit::httpBodies("/requestItemCoinState");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_NE(states[0].find(R"(data={"kakao_id":)"), std::string::npos) << states[0];
  // A body without a comma holds a single field.
  EXPECT_EQ(states[0].find(','), std::string::npos) << states[0];
  EXPECT_TRUE(storeCalls().empty());
}

TEST_F(ShopPopupTest, TheFoodItemAndTheCoinPacksAreBoughtInTheStoreAndCreditedOnce) {
  user()->setcoin(100);
  ShopPopup* shop = openShop();
  shop->setShowKind(ShopPopup::kItemTab);
  tapNode(shop->getItemButton(5));
  env.stepSeconds(0.4);
  shop->getItemPage()->onBuy(nullptr);
  EXPECT_EQ(storeCalls(), std::vector<std::string>{"Buy item5"});
  answerPurchase("item5", "o-1");
  // One purchase of the food item gives three, and the coins stay untouched because the store
  // takes the payment.
  EXPECT_EQ(user()->getitem5(), 3);
  EXPECT_EQ(user()->getcoin(), 100);
  EXPECT_EQ(shop->getCountLabel(5)->text(), "3");
  EXPECT_EQ(env.logCount("ShopPopup::receiveBilling   billingType : item5 ||  orderId : o-1"), 1);

  // Pack 2 named in its question; "no" asks nothing.
  shop->setShowKind(ShopPopup::kCoinTab);
  tapNode(shop->getPackButton(2));
  EXPECT_EQ(shop->getMessageDialog()->getMessageLabel()->text(), "Buy 25,000 coins (bonus 2)?");
  // The tag is the pack's index counted from zero, so pack 2 has tag 1.
  EXPECT_EQ(shop->getMessageDialog()->tag(), 1);
  answer(shop, false);
  EXPECT_EQ(storeCalls().size(), 1u);
  // Pack 3 confirmed: the store is asked; nothing is credited before it answers.
  tapNode(shop->getPackButton(3));
  answer(shop, true);
  EXPECT_EQ(storeCalls().back(), "Buy shopitem3");
  EXPECT_EQ(user()->getcoin(), 100);
  answerPurchase("shopitem3", "o-2");
  // 100 coins plus the 52,000 of pack 3.
  EXPECT_EQ(user()->getcoin(), 52100);
  // A product the shop does not sell credits nothing and still refreshes.
  tapNode(shop->getPackButton(1));
  answer(shop, true);
  // The answer names a different product from the one asked for; the credit goes by the answer's
  // product, so pack 1 is not credited either.
  answerPurchase("shopitem9", "o-3");
  EXPECT_EQ(user()->getcoin(), 52100);
  EXPECT_EQ(env.logCount("ShopPopup::receiveBilling   billingType : shopitem9 ||  orderId : o-3"), 1);
  for (int pack = 1; pack <= 5; ++pack) EXPECT_EQ(ShopPopup::packProduct(pack), "shopitem" + std::to_string(pack));
}

TEST_F(ShopPopupTest, ACoinPackAnsweredAfterTheShopIsDestroyedIsStillCreditedOnce) {
  user()->setcoin(0);
  ShopPopup* shop = openShop();
  shop->setShowKind(ShopPopup::kCoinTab);
  tapNode(shop->getPackButton(5));
  answer(shop, true);
  // Makes sure the shop was registered with the bridge, so the later check shows a real
  // withdrawal.
  ASSERT_TRUE(JniAndroid::sharedJniAndroid()->hasListener());
  shop->removeFromParent();
  env.stepFrames(1);
  EXPECT_FALSE(JniAndroid::sharedJniAndroid()->hasListener());
  answerPurchase("shopitem5", "o-9");
  // The whole 275,000 of pack 5 arrives once although no shop is listening, and the restart below
  // shows that it was stored.
  EXPECT_EQ(user()->getcoin(), 275000);
  env.restart();
  EXPECT_EQ(UserData::getInstance()->getcoin(), 275000);
}

TEST_F(ShopPopupTest, TheMapOpensTheShopAndRefreshesOrSwitchesItOnlyWhileItIsShown) {
  MapUiLayer* ui = MapUiLayer::sharedMapUiLayer();
  // The map's layer is in the scene here, so it creates and owns the shop that the test looks at.
  root->addChild(ui);
  ui->setShopKind(ShopPopup::kCoinTab);  // no shop yet
  ui->onShop(ui->getShopButton());
  env.stepSeconds(0.4);
  ShopPopup* shop = ui->getShopPopup();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(isUp(shop));
  EXPECT_EQ(shop->getShowKind(), ShopPopup::kFenceTab);
  user()->setcoin(4321);
  ui->updateData();
  // The map's refresh is passed on to the shop while it is shown.
  EXPECT_EQ(shop->getFenceCoinLabel()->text(), "4,321");
  shop->onClose(nullptr);
  env.stepSeconds(0.4);
  ui->setShopKind(ShopPopup::kCoinTab);
  // The closed shop ignored the switch to the coin tab and keeps its last one, where it opens
  // again below.
  EXPECT_EQ(shop->getShowKind(), ShopPopup::kFenceTab);
  ui->onShop(ui->getShopButton());
  env.stepSeconds(0.4);
  ui->setShopKind(ShopPopup::kItemTab);
  EXPECT_EQ(shop->getShowKind(), ShopPopup::kItemTab);
  // The item tab's refresh reaches the map's top bar.
  user()->setcoin(7000);
  shop->updateData();
  EXPECT_EQ(ui->getCoinLabel()->text(), "7,000");
}

}  // namespace
