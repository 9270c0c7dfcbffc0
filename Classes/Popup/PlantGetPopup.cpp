#include "Popup/PlantGetPopup.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Popup/PlantPopup.h"
#include "Popup/PopupKit.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "eng/actions/actions.h"
#include "eng/audio.h"
#include "eng/menu.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

// Icons of rewards 1-10; the text of kind k is string entry 71 + k.
constexpr const char* kIcons[] = {"ui_icon_016.png", "ui_icon_016.png", "ui_icon_011.png", "ui_icon_011.png",
                                  "ui_icon_012.png", "ui_icon_012.png", "ui_icon_013.png", "ui_icon_013.png",
                                  "ui_icon_014.png", "ui_icon_015.png"};
constexpr int kFirstRewardText = 71;
// The reveal's steps on the popup.
constexpr int kRevealTag = 7;
const eng::Vec2 kIconCentre(320, 480);
constexpr float kPulseSeconds = 0.8f;
// Each cloud's half a puff and the delay before it shows.
constexpr float kCloudPuffs[] = {0.4f, 0.3f, 0.45f};
constexpr float kCloudDelays[] = {0.0f, 0.2f, 0.4f};
const eng::Vec2 kCloudCorners[] = {{228, 405}, {258, 390}, {258, 420}};

eng::Action* forever(eng::FiniteTimeAction* first, eng::FiniteTimeAction* second) {
  return eng::RepeatForever::create(eng::Sequence::create(first, second));
}

}  // namespace

PlantGetPopup* PlantGetPopup::create() { return eng::createObject<PlantGetPopup>(); }

PlantGetPopup::PlantGetPopup()
    : itemNum(0),
      okButton(nullptr),
      menu(nullptr),
      panel(nullptr),
      light(nullptr),
      plant(nullptr),
      clouds{},
      banner(nullptr),
      rewardIcon(nullptr),
      rewardText(nullptr) {}

PlantGetPopup::~PlantGetPopup() = default;

bool PlantGetPopup::init() {
  if (!LayerPopup::init()) return false;
  setColor({0, 0, 0});
  setOpacity(200);
  okButton =
      PopupKit::button("ui_button_lvup_001.png", "ui_button_lvup_002.png", {248, 253}, this, &PlantGetPopup::onClose);
  menu = eng::Menu::create({okButton});
  menu->setPosition(0, 0);
  contentLayer->addChild(menu, 1);
  panel = PopupKit::frameCentredAt("UI_plant_getpop_box_001.png", {175, 331});
  light = PopupKit::frameCentredAt("UI_plant_getpop_box_002.png", {156, 307});
  plant = PopupKit::frameCentredAt("UI_plant_plant_001_005.png", {251, 358});
  for (std::size_t n = 0; n < clouds.size(); ++n)
    clouds[n] = PopupKit::frameCentredAt("UI_plant_getpop_box_003.png", kCloudCorners[n]);
  banner = PopupKit::frameCentredAt("UI_plant_getpop_box_004.png", {243, 540});
  rewardIcon = eng::Sprite::create();
  rewardIcon->setPosition(kIconCentre);
  rewardText = PopupKit::label("", 23, {383, 30}, eng::TextHAlignment::Center, eng::TextVAlignment::Top,
                               {255, 255, 255, 255}, {0.5f, 0.5f}, {320, 392});
  std::vector<eng::Node*> nodes{panel, light, plant};
  nodes.insert(nodes.end(), clouds.begin(), clouds.end());
  nodes.insert(nodes.end(), {banner, rewardIcon, rewardText});
  for (eng::Node* node : nodes) contentLayer->addChild(node, 0);
  return true;
}

void PlantGetPopup::setItemNum(int kind) {
  itemNum = kind;
  if (kind >= 1 && kind <= 10) {
    rewardIcon->setSpriteFrame(kIcons[kind - 1]);
    rewardText->setText(DataGameSetup::sharedDataGameSetup()->getString(kFirstRewardText + kind));
  }
  rewardIcon->setPosition(kIconCentre);
}

void PlantGetPopup::reveal(float delay, std::function<void()> next) {
  eng::Action* step = eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create(std::move(next)));
  step->setTag(kRevealTag);
  runAction(step);
}

void PlantGetPopup::enableParent(bool enabled) {
  if (auto* farm = dynamic_cast<PlantPopup*>(parent())) farm->setEnabled(enabled);
}

void PlantGetPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  if (!show) return enableParent(true);
  for (eng::Node* node :
       std::vector<eng::Node*>{okButton, clouds[0], clouds[1], clouds[2], banner, rewardIcon, rewardText})
    node->setVisible(false);
  plant->setVisible(true);
  actionStart();
  enableParent(false);
}

void PlantGetPopup::actionStart() {
  if (UserData::getInstance()->getisSoundEffect()) eng::Audio::instance().playEffect("Sound/game_plant_item.mp3");
  // A new reveal replaces one still running.
  stopActionByTag(kRevealTag);
  light->stopAllActions();
  light->runAction(eng::RepeatForever::create(eng::RotateBy::create(3.0f, 180)));
  plant->stopAllActions();
  plant->setScale(1.0f);
  plant->runAction(forever(eng::ScaleTo::create(kPulseSeconds, 1.3f), eng::ScaleTo::create(kPulseSeconds, 1.0f)));
  reveal(1.0f, [this] { actionStartEnd(); });
}

void PlantGetPopup::actionStartEnd() { actionCloud(); }

void PlantGetPopup::actionCloud() {
  for (std::size_t n = 0; n < clouds.size(); ++n) {
    eng::Sprite* cloud = clouds[n];
    cloud->stopAllActions();
    cloud->setScale(1.0f);
    cloud->runAction(forever(eng::ScaleTo::create(kCloudPuffs[n], 1.1f), eng::ScaleTo::create(kCloudPuffs[n], 1.0f)));
    if (kCloudDelays[n] > 0)
      cloud->runAction(eng::Sequence::create(eng::DelayTime::create(kCloudDelays[n]), eng::ToggleVisibility::create()));
    else
      cloud->setVisible(!cloud->isVisible());
  }
  reveal(1.5f, [this] { actionCloudEnd(); });
}

void PlantGetPopup::actionCloudEnd() {
  plant->stopAllActions();
  plant->setVisible(false);
  for (eng::Sprite* cloud : clouds) cloud->stopAllActions();
  actionItem();
}

void PlantGetPopup::actionItem() {
  okButton->setVisible(true);
  for (eng::Node* node : std::vector<eng::Node*>{banner, rewardIcon, rewardText}) {
    node->setVisible(true);
    node->setScale(0.5f);
    node->runAction(eng::ScaleTo::create(0.3f, 1.0f));
  }
}

void PlantGetPopup::onClose(eng::Object*) {
  UiSound::playButton();
  setShow(false);
}
