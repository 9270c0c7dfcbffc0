// The shop's stops of the road, from the map: the shop opened, a fence upgraded, a coin pack bought
// through the stand-in host's store, an item bought with coins; then the game is started again and
// every coin, item and fence level is found as the player left it.
#include <memory>
#include <string>

#include "Data/UserData.h"
#include "Popup/ItemPopup.h"
#include "Popup/ShopPopup.h"
#include "Scene/LoginScene.h"
#include "Scene/MapScene.h"
#include "Scene/MapUiLayer.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/SpriteToggle.h"
#include "UI/WarningPopup.h"
#include "eng/layer.h"
#include "eng/sprite.h"
#include "eng/testkit/node_search.h"
#include "eng/text_label.h"
#include "road.h"

namespace tw::road {

namespace {

// What the player holds when leaving the shop.
struct Holdings {
  // Starting at -1 instead of 0 keeps values that were not read yet apart from those of a player
  // who holds nothing.
  int coins = -1;
  int item1 = -1;
  int item5 = -1;
  int fences[ShopPopup::kFences] = {};
};

// Asks for the UserData instance at each call and keeps no pointer to it, because a restart of the
// game does away with the singletons.
Holdings holdings() {
  UserData* user = UserData::getInstance();
  Holdings h;
  h.coins = user->getcoin();
  h.item1 = user->getitem1();
  h.item5 = user->getitem5();
  for (int fence = 0; fence < ShopPopup::kFences; ++fence) h.fences[fence] = user->getWallLevel(fence);
  return h;
}

bool sameHoldings(const Holdings& a, const Holdings& b) {
  if (a.coins != b.coins || a.item1 != b.item1 || a.item5 != b.item5) return false;
  for (int fence = 0; fence < ShopPopup::kFences; ++fence)
    if (a.fences[fence] != b.fences[fence]) return false;
  return true;
}

// The scene is checked first, so the layer is asked for only while the map runs; during a fade
// shown() is null and so is the result.
MapUiLayer* mapUi(RoadDriver& d) { return d.shown<MapScene>() ? MapUiLayer::existingInstance() : nullptr; }

// The shop when it is open and settled on tab kind.
ShopPopup* shopOn(RoadDriver& d, int kind) {
  MapUiLayer* ui = mapUi(d);
  ShopPopup* shop = ui ? ui->getShopPopup() : nullptr;
  // A shop that shows another tab gives null as well, so a stop waiting for one tab is not met by
  // the content of another.
  if (!shop || !shop->isShown() || !RoadDriver::showing(shop) || shop->getShowKind() != kind) return nullptr;
  return shop;
}

eng::Node* shopButton(RoadDriver& d) {
  MapUiLayer* ui = mapUi(d);
  return ui ? ui->getShopButton() : nullptr;
}

// The shop's dialog when its question is up.
WarningPopup* shopDialog(RoadDriver& d, int kind) {
  ShopPopup* shop = shopOn(d, kind);
  WarningPopup* dialog = shop ? shop->getMessageDialog() : nullptr;
  return dialog && dialog->isShown() ? dialog : nullptr;
}

// Serves twice: as the node that the item page stop waits for, and as the target that the next
// stop taps.
eng::Node* itemPageBuy(RoadDriver& d) {
  ShopPopup* shop = shopOn(d, ShopPopup::kItemTab);
  ItemPopup* page = shop ? shop->getItemPage() : nullptr;
  if (!page || !page->isShown()) return nullptr;
  return eng::testkit::findSpriteByFrameName(page, "ui_button_popupshop_001.png");
}

}  // namespace

void addShopStops(std::vector<RoadStop>& road) {
  // The actions and checks run later, in drive(), when this function has returned, so they share
  // these values through pointers they hold themselves. The first is written anew before each
  // purchase; the second is written once, when the shop is closed, and read after the restart.
  auto before = std::make_shared<Holdings>();
  auto kept = std::make_shared<Holdings>();
  road.push_back({"shop on its fence tab", [](RoadDriver& d) { d.tap(shopButton(d)); }, sceneIs<MapScene>(),
                  [](RoadDriver& d) -> eng::Node* {
                    ShopPopup* shop = shopOn(d, ShopPopup::kFenceTab);
                    return shop ? shop->getFenceLayer() : nullptr;
                  },
                  3});
  road.push_back({"fence 1 upgraded",
                  [before](RoadDriver& d) {
                    *before = holdings();
                    // Used without a null check because drive() comes here only after the stop
                    // before found the shop on this tab; the order of the stops matters.
                    ShopPopup* shop = shopOn(d, ShopPopup::kFenceTab);
                    d.tap(shop->getFenceButton(0));
                    d.tap(shop->getUpgradeButton());
                  },
                  sceneIs<MapScene>(),
                  [before](RoadDriver& d) -> eng::Node* {
                    ShopPopup* shop = shopOn(d, ShopPopup::kFenceTab);
                    const Holdings now = holdings();
                    // The level must rise by exactly one, while the price is left open: from level
                    // 1 with 3000 coins, level 2 with 2999 coins or fewer passes.
                    if (!shop || now.fences[0] != before->fences[0] + 1 || now.coins >= before->coins) return nullptr;
                    return shop->getNextFenceImage();
                  },
                  3});
  road.push_back({"coin pack question",
                  [](RoadDriver& d) {
                    d.tap(shopOn(d, ShopPopup::kFenceTab)->getTab(ShopPopup::kCoinTab));
                    // The tab needs some frames to change, and until then shopOn() gives null for
                    // the new one. These frames are part of the action and do not use up the
                    // stop's 3 seconds.
                    d.stepSeconds(RoadDriver::kSettleSeconds);
                    d.tap(shopOn(d, ShopPopup::kCoinTab)->getPackButton(1));
                  },
                  sceneIs<MapScene>(),
                  [](RoadDriver& d) -> eng::Node* {
                    WarningPopup* dialog = shopDialog(d, ShopPopup::kCoinTab);
                    return dialog ? dialog->getYesButton() : nullptr;
                  },
                  3});
  road.push_back({"coin pack bought in the store",
                  [before](RoadDriver& d) {
                    *before = holdings();
                    d.tap(shopDialog(d, ShopPopup::kCoinTab)->getYesButton());
                  },
                  sceneIs<MapScene>(),
                  [before](RoadDriver& d) -> eng::Node* {
                    ShopPopup* shop = shopOn(d, ShopPopup::kCoinTab);
                    // The sum must be exact: from 1200 coins only 6200 passes, so a pack credited
                    // twice (11200) fails the stop as much as one not credited.
                    if (!shop || holdings().coins != before->coins + 5000) return nullptr;
                    return shop->getCoinLayer();
                  },
                  5});
  road.push_back({"item page of the repair item",
                  [](RoadDriver& d) {
                    d.tap(shopOn(d, ShopPopup::kCoinTab)->getTab(ShopPopup::kItemTab));
                    d.stepSeconds(RoadDriver::kSettleSeconds);
                    d.tap(shopOn(d, ShopPopup::kItemTab)->getItemButton(1));
                  },
                  sceneIs<MapScene>(), itemPageBuy, 3});
  road.push_back({"repair item bought with coins",
                  [before](RoadDriver& d) {
                    *before = holdings();
                    d.tap(itemPageBuy(d));
                  },
                  sceneIs<MapScene>(),
                  [before](RoadDriver& d) -> eng::Node* {
                    ShopPopup* shop = shopOn(d, ShopPopup::kItemTab);
                    const Holdings now = holdings();
                    // Three things must hold together: the page has closed, the item count rose by
                    // one, and coins were spent. Until then the stop goes on waiting.
                    if (!shop || shop->getItemPage()->isShown() || now.item1 != before->item1 + 1 ||
                        now.coins >= before->coins)
                      return nullptr;
                    return shop->getCountLabel(1);
                  },
                  3});
  road.push_back({"shop closed",
                  [kept](RoadDriver& d) {
                    *kept = holdings();
                    d.tap(shopOn(d, ShopPopup::kItemTab)->getCloseButton());
                  },
                  sceneIs<MapScene>(),
                  [](RoadDriver& d) -> eng::Node* {
                    MapUiLayer* ui = mapUi(d);
                    ShopPopup* shop = ui ? ui->getShopPopup() : nullptr;
                    // The popup must exist and be hidden; a popup that cannot be found does not
                    // pass for a closed one.
                    return shop && !shop->isVisible() ? ui->getShopButton() : nullptr;
                  },
                  3});
  // The values to compare with are held by the road and not by the game, so they outlast the
  // restart, which needs a new log-in before the map can be seen.
  addRestart(road);
  logInAsGuest(road, "after the shop");
  road.push_back({"map with the shop's purchases kept", nullptr, sceneIs<MapScene>(),
                  [kept](RoadDriver& d) -> eng::Node* {
                    // A value that was lost shows up as a missing node, so the stop fails by its
                    // time limit.
                    if (!sameHoldings(holdings(), *kept)) return nullptr;
                    return shopButton(d);
                  },
                  10});
}

}  // namespace tw::road
