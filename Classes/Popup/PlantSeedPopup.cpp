/*
 * Offers the seeds for one pot and plants the free one. The buy button writes the seed into
 * ManagerPlant for potIndex, sends the listener answer 1 and closes; the close button leaves the
 * pot as it was. While the popup is shown the farm's menu is disabled, and both buttons restore it
 * by going through setShow.
 */
#include "Popup/PlantSeedPopup.h"

#include "Network/ManagerPlant.h"
#include "Popup/PlantPopup.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "eng/menu.h"
#include "eng/sprite.h"

namespace {
eng::Sprite* frame(const char* name) { return eng::Sprite::createWithSpriteFrameName(name); }

// Turns a lower-left corner into the centre position: a 100 by 60 node at corner (147, 418) goes
// to (197, 448).
void placeByCorner(eng::Node* node, float x, float y) {
  node->setPosition(x + node->contentSize().width / 2, y + node->contentSize().height / 2);
}
}  // namespace

PlantSeedPopup* PlantSeedPopup::create() { return eng::createObject<PlantSeedPopup>(); }

PlantSeedPopup::PlantSeedPopup() : potIndex(0), buyButton(nullptr) {}

PlantSeedPopup::~PlantSeedPopup() = default;

bool PlantSeedPopup::init() {
  if (!LayerPopup::init()) return false;
  eng::Sprite* background = frame("UI_plant_pop_box_001.png");
  eng::Sprite* freeSeed = frame("UI_plant_pop_box_004.png");
  eng::Sprite* boughtSeed = frame("UI_plant_pop_box_005.png");
  placeByCorner(background, 48, 208);
  placeByCorner(freeSeed, 147, 418);
  placeByCorner(boughtSeed, 395, 418);
  auto* close = MyMenuItemSprite::create(frame("ui_button_close_001.png"), frame("ui_button_close_002.png"), this,
                                         &PlantSeedPopup::onClose);
  close->setPositionCenter(eng::Vec2(538, 565));
  buyButton = MyMenuItemSprite::create(frame("ui_button_popupshop_001.png"), frame("ui_button_popupshop_002.png"), this,
                                       &PlantSeedPopup::onBuy);
  buyButton->setPositionCenter(eng::Vec2(237, 246));
  eng::Menu* menu = eng::Menu::create({close, buyButton});
  menu->setPosition(0, 0);
  contentLayer->addChild(menu, 1);
  for (eng::Sprite* sprite : {background, freeSeed, boughtSeed}) contentLayer->addChild(sprite, 0);
  return true;
}

void PlantSeedPopup::enableParent(bool enabled) {
  // Does nothing when the parent is missing or is not the farm.
  if (auto* farm = dynamic_cast<PlantPopup*>(parent())) farm->setEnabled(enabled);
}

void PlantSeedPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  enableParent(!show);
}

void PlantSeedPopup::onBuy(eng::Object*) {
  UiSound::playButton();
  // Planting comes before the call to the listener, so ManagerPlant has already been given the
  // seed when the listener runs.
  ManagerPlant::sharedManagerPlant()->setSeed(potIndex, ManagerPlant::kFreeSeed);
  if (delegate) delegate->onPopupNextAction(this, 1);
  setShow(false);
}

// The listener is not called here, so it gets an answer only when a seed was planted.
void PlantSeedPopup::onClose(eng::Object*) {
  UiSound::playButton();
  setShow(false);
}
