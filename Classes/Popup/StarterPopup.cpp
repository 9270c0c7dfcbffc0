/*
 * Shows the starter pack and holds the code that grants it, two paths that do not call each other.
 * The buttons only play the click, and closing also sets a flag in the shared game setup. The
 * grant works on the user data alone and then refreshes the map's interface, so it does not need
 * the popup to be open or even initialised.
 */
#include "Popup/StarterPopup.h"

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Popup/PopupKit.h"
#include "Scene/MapUiLayer.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "eng/menu.h"
#include "eng/sprite.h"

namespace {

// Fences are indexed from 0, so the loop in setStarterItem covers 0 to 6.
constexpr int kFences = 7;

}  // namespace

StarterPopup* StarterPopup::create() { return eng::createObject<StarterPopup>(); }

StarterPopup::StarterPopup() : buyButton(nullptr), closeButton(nullptr), menu(nullptr) {}

StarterPopup::~StarterPopup() = default;

void StarterPopup::update(float) {}

bool StarterPopup::init() {
  if (!LayerPopup::init()) return false;
  shown = false;
  menu = nullptr;
  setShowTouchPriority(-149);
  contentLayer->addChild(PopupKit::frameAt("ui_bigbox_001.png", {27, 63}), 0);
  contentLayer->addChild(PopupKit::frameAt("ui_shop_firstpack_and.png", {81, 131}), 0);
  buyButton = PopupKit::button("ui_button_popupshop_001.png", "ui_button_popupshop_002.png", {239, 162}, this,
                               &StarterPopup::onBuy);
  closeButton =
      PopupKit::button("ui_button_close_001.png", "ui_button_close_002.png", {545, 781}, this, &StarterPopup::onClose);
  menu = eng::Menu::create({closeButton, buyButton});
  menu->setPosition({0, 0});
  contentLayer->addChild(menu, 1);
  setVisible(false);
  return true;
}

void StarterPopup::setShow(bool show) { LayerPopup::setShow(show, true); }

void StarterPopup::onBuy(eng::Object*) { UiSound::playButton(); }

void StarterPopup::onClose(eng::Object*) {
  UiSound::playButton();
  // Set only by the close button; hiding the popup directly through setShow leaves the flag as it
  // was.
  DataGameSetup::sharedDataGameSetup()->setIS_POPUP_STARTER(true);
  setShow(false);
}

void StarterPopup::setStarterItem() {
  UserData* user = UserData::getInstance();
  user->setisStarterItem(true);
  // Raises but never lowers: a fence at level 1 becomes 2, one at level 3 stays 3.
  for (int fence = 0; fence < kFences; ++fence)
    if (user->getWallLevel(fence) < kFenceLevel) user->setWallLevel(fence, kFenceLevel);
  // Items are added to what is held, so 3 of item 1 become 13. Item 5 is not part of the pack.
  user->setitem1(user->getitem1() + kItems[0]);
  user->setitem2(user->getitem2() + kItems[1]);
  user->setitem3(user->getitem3() + kItems[2]);
  user->setitem4(user->getitem4() + kItems[3]);
  // The shop shows the new fences and items when it is open; no map, no shop.
  if (MapUiLayer* ui = MapUiLayer::existingInstance()) ui->updateData();
}
