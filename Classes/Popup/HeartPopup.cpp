/*
 * Sells heart packs in two steps. A pack button stores its tag in chosenPack and opens the
 * confirmation dialog; the dialog's answer returns through onPopupNextAction, which sends the
 * product to the host bridge with this popup as listener. The bridge later calls receiveBilling,
 * which only logs the product. Because that answer can come late, the destructor withdraws the
 * popup from the bridge.
 */
#include "Popup/HeartPopup.h"

#include <vector>

#include "Data/DataGameSetup.h"
#include "Network/JniAndroid.h"
#include "Popup/PopupKit.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "UI/WarningPopup.h"
#include "eng/actions/actions.h"
#include "eng/log.h"
#include "eng/menu.h"
#include "eng/object_array.h"
#include "eng/sprite.h"

namespace {

struct Pack {
  const char* normal;
  const char* pressed;
  float y;
  const char* product;
};

// The row index is the pack number used for the button tag, the confirmation text and the product,
// so reordering rows changes what each button buys.
constexpr Pack kPackTable[HeartPopup::kPacks] = {
    {"ui_button_chargingcredits_001.png", "ui_button_chargingcredits_002.png", 410, "heart_buy_0"},
    {"ui_button_chargingcredits_003.png", "ui_button_chargingcredits_004.png", 316, "heart_buy_1"},
    {"ui_button_chargingcredits_005.png", "ui_button_chargingcredits_006.png", 222, "heart_buy_2"},
    {"ui_button_chargingcredits_007.png", "ui_button_chargingcredits_008.png", 128, "heart_buy_3"},
};
// The confirmation of pack n is string-table entry 45 + n.
constexpr int kFirstConfirmText = 45;

// One rock of a side heart: by angle over 0.8 s and back, for ever.
void rock(eng::Node* heart, float angle) {
  heart->runAction(eng::RepeatForever::create(
      eng::Sequence::create(eng::RotateBy::create(0.8f, angle), eng::RotateBy::create(0.8f, -angle))));
}

}  // namespace

// An index outside 0 to 3 gets the fallback text instead of reading past the table.
const char* HeartPopup::productOf(int pack) { return pack >= 0 && pack < kPacks ? kPackTable[pack].product : ""; }

HeartPopup* HeartPopup::create() { return eng::createObject<HeartPopup>(); }

HeartPopup::HeartPopup() : closeButton(nullptr), packButtons{}, menu(nullptr), messageDialog(nullptr), chosenPack(0) {}

// Without this the bridge could call receiveBilling on a destroyed popup.
HeartPopup::~HeartPopup() { JniAndroid::withdraw(this); }

bool HeartPopup::init() {
  if (!LayerPopup::init()) return false;
  shown = false;
  setShowTouchPriority(-149);

  eng::Sprite* left = eng::Sprite::createWithSpriteFrameName("ui_heart_image_002.png");
  const eng::Size side = left->contentSize();
  left->setFlippedX(true);
  // The left heart turns about the middle of its right edge and the right heart about the middle
  // of its left edge. Adding the width to x keeps the left image's left edge at 171 despite that
  // anchor.
  left->setAnchorPoint({1, 0.5f});
  left->setPosition({171 + side.width, 564 + side.height / 2});
  eng::Sprite* right = eng::Sprite::createWithSpriteFrameName("ui_heart_image_002.png");
  right->setAnchorPoint({0, 0.5f});
  right->setPosition({366, 564 + side.height / 2});
  eng::Sprite* centre = PopupKit::frameCentredAt("ui_heart_image_001.png", {251, 543});

  closeButton =
      PopupKit::button("ui_button_close_001.png", "ui_button_close_002.png", {538, 771}, this, &HeartPopup::onClose);
  std::vector<eng::MenuItem*> items{closeButton};
  for (int pack = 0; pack < kPacks; ++pack) {
    const Pack& p = kPackTable[pack];
    packButtons[pack] = PopupKit::button(p.normal, p.pressed, {86, p.y}, this, &HeartPopup::onBuy);
    // onBuy reads this tag back to learn which pack was tapped.
    packButtons[pack]->setTag(pack);
    items.push_back(packButtons[pack]);
  }
  menu = eng::Menu::create(items);
  menu->setPosition({0, 0});

  contentLayer->addChild(PopupKit::frameAt("ui_bigbox_001.png", {27, 63}), 0);
  contentLayer->addChild(PopupKit::frameAt("UI_heart_box_001.png", {54, 767}), 0);
  contentLayer->addChild(left, 0);
  contentLayer->addChild(right, 0);
  contentLayer->addChild(centre, 0);
  contentLayer->addChild(PopupKit::frameAt("ui_heart_image_003.png", {223, 479}), 0);
  contentLayer->addChild(menu, 1);

  messageDialog = WarningPopup::create();
  messageDialog->setDelegate(this);
  // One below the popup's own priority: -149 here gives the dialog -150. It is computed once, so a
  // later change to the popup's priority does not reach the dialog.
  messageDialog->setShowTouchPriority(getShowTouchPriority() - 1);
  messageDialog->setVisible(false);
  addChild(messageDialog, 1);

  // Opposite angles make the two side hearts rock as mirror images.
  rock(left, -30);
  rock(right, 30);
  // Width and height swell in turn, each to 1.1 while the other returns to 1.0, which makes the
  // centre heart pulse.
  centre->runAction(eng::RepeatForever::create(
      eng::Sequence::create(eng::ScaleTo::create(0.4f, 1.1f, 1.0f), eng::ScaleTo::create(0.4f, 1.0f, 1.1f))));
  return true;
}

void HeartPopup::update(float) {}

void HeartPopup::onShowPopup(LayerPopup*, bool) {}

void HeartPopup::onPopupNextAction(LayerPopup* popup, int action) {
  // Reports from another popup, or with an action other than 1, buy nothing.
  if (popup != messageDialog || action != 1) return;
  JniAndroid::sharedJniAndroid()->requestBuyItem(this, &HeartPopup::receiveBilling, productOf(chosenPack));
}

void HeartPopup::setShow(bool show) { LayerPopup::setShow(show, true); }

void HeartPopup::onClose(eng::Object* sender) {
  if (sender) UiSound::playButton();
  setShow(false);
}

void HeartPopup::onBuy(eng::Object* sender) {
  auto* item = dynamic_cast<eng::Node*>(sender);
  // A sender that is not a node yields -1, which the range check below keeps away from the string
  // table.
  chosenPack = item ? item->tag() : -1;
  UiSound::playButton();
  if (chosenPack >= 0 && chosenPack < kPacks)
    messageDialog->setText(DataGameSetup::sharedDataGameSetup()->getString(kFirstConfirmText + chosenPack).c_str());
  messageDialog->setOkButton(true);
  messageDialog->setShow(true, true);
}

// The answer is expected as an array with the product text first; a null, differently typed or
// empty result is logged with a blank name.
void HeartPopup::receiveBilling(eng::Object* result) {
  auto* pair = dynamic_cast<eng::ObjectArray*>(result);
  const eng::Text* product = pair && pair->count() > 0 ? pair->atAs<eng::Text>(0) : nullptr;
  eng::log("HeartPopup::receiveBilling %s", product ? product->c_str() : "");
}

void HeartPopup::onInvite(eng::Object*) {
  UiSound::playButton();
  onClose(nullptr);
}

void HeartPopup::onRequest(eng::Object*) {
  UiSound::playButton();
  onClose(nullptr);
}
