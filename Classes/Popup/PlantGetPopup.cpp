/*
 * Shows a harvest reward whose only way out, the OK button, appears after a delay. While it is
 * open the farm popup that holds it has its menu disabled, and closing enables the menu again.
 */
#include "Popup/PlantGetPopup.h"

#include "Popup/PlantPopup.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "eng/actions/actions.h"
#include "eng/menu.h"
#include "eng/sprite.h"

PlantGetPopup* PlantGetPopup::create() { return eng::createObject<PlantGetPopup>(); }

PlantGetPopup::PlantGetPopup() : itemNum(0), okButton(nullptr) {}

PlantGetPopup::~PlantGetPopup() = default;

bool PlantGetPopup::init() {
  if (!LayerPopup::init()) return false;
  okButton = MyMenuItemSprite::create(eng::Sprite::createWithSpriteFrameName("ui_button_lvup_001.png"),
                                      eng::Sprite::createWithSpriteFrameName("ui_button_lvup_002.png"), this,
                                      &PlantGetPopup::onClose);
  okButton->setPositionCenter(eng::Vec2(248, 253));
  okButton->setVisible(false);
  eng::Menu* menu = eng::Menu::create({okButton});
  menu->setPosition(0, 0);
  contentLayer->addChild(menu, 1);
  return true;
}

void PlantGetPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  if (show) {
    // An earlier showing left the button visible, so it is hidden again before the delay starts.
    okButton->setVisible(false);
    runAction(eng::Sequence::create(eng::DelayTime::create(kRevealSeconds),
                                    eng::CallFunc::create([this] { okButton->setVisible(true); })));
  }
  // The farm is found as the direct parent; under another kind of parent the cast gives null and
  // no menu is touched.
  if (auto* farm = dynamic_cast<PlantPopup*>(parent())) farm->setEnabled(!show);
}

void PlantGetPopup::onClose(eng::Object*) {
  UiSound::playButton();
  setShow(false);
}
