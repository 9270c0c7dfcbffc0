/*
 * Checks the shop's item page: the price follows from the number held and the chosen quantity, and
 * a purchase turns coins into items, closes the page and reports to the delegate. A refused
 * purchase reports nothing and offers the way to the shop's coin tab instead. The food page, kind
 * 5, takes no coins and adds no items itself; it only reports.
 */
#include "Popup/ItemPopup.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/Popup/popup_fixture.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/SpriteToggle.h"
#include "UI/WarningPopup.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

// The shop's part: it hears the page's reports.
class ShopListener : public LayerPopupDelegate {
 public:
  // Actions are kept in the order they arrive, so comparing the whole vector checks both their
  // order and their number.
  void onPopupNextAction(LayerPopup*, int action) override { actions.push_back(action); }
  std::vector<int> actions;
};

class ItemPopupTest : public tw::PopupTest {
 protected:
  ItemPopup* page(int kind) {
    // Delegate and kind are set before opening, so the page opens with its own prices and has a
    // listener from the start.
    ItemPopup* popup = ItemPopup::create();
    popup->setDelegate(&shop);
    popup->setItemKind(kind);
    popup->setTag(kind);
    return open(popup, 1);
  }
  void tapBuy(ItemPopup* popup) { tapNode(eng::testkit::findSpriteByFrameName(popup, "ui_button_popupshop_001.png")); }
  ShopListener shop;
};

TEST_F(ItemPopupTest, PricesRiseWithTheItemsHeldAndThreeCostTheNextThree) {
  user()->setitem1(2);
  ItemPopup* popup = page(1);
  EXPECT_EQ(popup->getCountLabel()->text(), "2");
  // With 2 held the next one costs 1,500, and each further one 500 more.
  EXPECT_EQ(popup->getPriceLabel()->text(), "1,500");
  EXPECT_EQ(popup->getIcon()->frameName(), "ui_icon_011.png");
  EXPECT_EQ(popup->getDescriptionLabel()->text(), "Repairs a fence");
  // Despite its name this toggle selects a quantity of three.
  tapNode(popup->getTenToggle());
  EXPECT_EQ(popup->getPriceLabel()->text(), "6,000");
  EXPECT_TRUE(popup->getTenToggle()->getIsToggled());
  EXPECT_FALSE(popup->getOneToggle()->getIsToggled());
  // A tap on the toggle already selected keeps it selected, with its click.
  const int before = clicks();
  tapNode(popup->getTenToggle());
  EXPECT_TRUE(popup->getTenToggle()->getIsToggled());
  EXPECT_EQ(clicks(), before + 1);
  popup->setItemKind(4);
  tapNode(popup->getTenToggle());
  // 4,000 + 8,000 + 12,000: the same rising rule with a first price of 4,000, which is the price
  // shown below for quantity 1.
  EXPECT_EQ(popup->getPriceLabel()->text(), "24,000");
  // Each opening selects quantity 1 again.
  popup->setShow(false);
  popup->setShow(true);
  EXPECT_TRUE(popup->getOneToggle()->getIsToggled());
  EXPECT_EQ(popup->getPriceLabel()->text(), "4,000");
}

TEST_F(ItemPopupTest, BuyingSpendsTheCoinsAddsTheItemsAndTellsTheShopOneThenZero) {
  const struct {
    int coins;
    bool three;
    int coinsAfter;  // -1: not bought
    int itemsAfter;
  } cases[] = {
      {10000, true, 4000, 5},  // 1,500 + 2,000 + 2,500 with 2 held
      {1500, false, 0, 3},     // exactly the price
      {1499, false, -1, 2},    // one short: the coins message
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    // Items and coins are set anew for each row, because a purchase in the row before changed both
    // and the price depends on the items held.
    user()->setitem1(2);
    user()->setcoin(c.coins);
    // The listener outlives the row; without this the second row would find 1, 0, 1, 0.
    shop.actions.clear();
    ItemPopup* popup = page(1);
    if (c.three) tapNode(popup->getTenToggle());
    tapBuy(popup);
    if (c.coinsAfter < 0) {
      EXPECT_EQ(user()->getcoin(), c.coins);
      EXPECT_TRUE(popup->getMessageDialog()->isShown());
      EXPECT_EQ(popup->getMessageDialog()->getMessageLabel()->text(), "Not enough coins");
      EXPECT_TRUE(shop.actions.empty());
      // Yes: the shop's coin tab, and the page closes.
      env.stepSeconds(0.4);
      tapNode(popup->getMessageDialog()->getYesButton());
      EXPECT_FALSE(popup->isShown());
      // Only the last row is refused, so one log line is expected.
      EXPECT_EQ(env.logCount("MapUiLayer::setShopKind 2"), 1);
    } else {
      EXPECT_EQ(user()->getcoin(), c.coinsAfter);
      EXPECT_FALSE(popup->isShown());
      EXPECT_EQ(shop.actions, (std::vector<int>{1, 0}));
    }
    // Holds for both outcomes: a refused purchase leaves the 2 items held.
    EXPECT_EQ(user()->getitem1(), c.itemsAfter);
    // Leaves the next row's page alone on the screen for its taps.
    popup->removeFromParent();
  }
}

TEST_F(ItemPopupTest, TheFoodPageHasAStorePriceAndReportsABuyWithoutSpending) {
  user()->setitem5(4);
  ItemPopup* popup = page(5);
  EXPECT_FALSE(popup->getOneToggle()->isVisible());
  EXPECT_FALSE(popup->getTenToggle()->isVisible());
  EXPECT_EQ(popup->getPriceLabel()->text(), "Store price");
  EXPECT_EQ(popup->getPanel()->frameName(), "ui_shop_popup_box_002.png");
  EXPECT_EQ(popup->getCountLabel()->text(), "4");
  // The balance is read rather than set, since the test only needs it to stay the same.
  const int coins = user()->getcoin();
  tapBuy(popup);
  EXPECT_EQ(user()->getcoin(), coins);
  EXPECT_EQ(user()->getitem5(), 4);
  EXPECT_FALSE(popup->isShown());
  // The same two reports as after a purchase with coins, so the actions alone do not tell the
  // listener whether anything was spent.
  EXPECT_EQ(shop.actions, (std::vector<int>{1, 0}));
}

}  // namespace
