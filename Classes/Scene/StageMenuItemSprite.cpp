/*
 * Layers a number, stars, a crown and two locks over a base image picked by game mode, and
 * switches their visibility as the stage's state is set. These parts are made once in init and
 * afterwards shown or hidden, while setStageInfo replaces the base images so that a change of mode
 * takes effect. The choice of lock depends on the active and crown flags together and is refreshed
 * by setActive, so setCrown belongs before it.
 */
#include "Scene/StageMenuItemSprite.h"

#include <string>

#include "Data/UserData.h"
#include "UI/MyLabelBMFont.h"
#include "eng/bitmap_label.h"
#include "eng/sprite.h"

namespace {

eng::Sprite* cornerSprite(const char* frame) {
  eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
  sprite->setAnchorPoint({0, 0});
  sprite->setPosition(0, 0);
  sprite->setVisible(false);
  return sprite;
}

}  // namespace

const char* StageMenuItemSprite::baseImageOf(int mode) {
  return mode == 1 ? "game_map_ui_stage_001.png" : "game_map_ui_stage_000.png";
}

StageMenuItemSprite* StageMenuItemSprite::create(MenuHandler handler) {
  return eng::createObject<StageMenuItemSprite>(std::move(handler));
}

StageMenuItemSprite::StageMenuItemSprite()
    : active(false),
      stage(0),
      grade(0),
      crown(false),
      lockImage(nullptr),
      crownLockImage(nullptr),
      numberLabel(nullptr),
      crownImage(nullptr),
      stars{nullptr, nullptr, nullptr} {}

StageMenuItemSprite::~StageMenuItemSprite() { stopAllActions(); }

bool StageMenuItemSprite::init(MenuHandler handler) {
  // The parts are made before the base class's init. updateImagesVisibility is virtual and
  // dereferences both locks, so a call to it from there would need them.
  lockImage = cornerSprite("game_map_ui_stage_002.png");
  crownLockImage = cornerSprite("game_map_ui_stage_011.png");
  crownImage = cornerSprite("game_map_ui_stage_010.png");
  stars[0] = cornerSprite("game_map_ui_stage_005.png");
  stars[1] = cornerSprite("game_map_ui_stage_004.png");
  stars[2] = cornerSprite("game_map_ui_stage_003.png");
  numberLabel = eng::BitmapLabel::create("", kNumberFont, 0, eng::TextHAlignment::Left);
  // Without its font the number is an empty label; the button still works.
  if (!numberLabel) numberLabel = MyLabelBMFont::create();
  numberLabel->setAnchorPoint({0.5f, 0.5f});
  numberLabel->setPosition(37, 35);
  const int mode = UserData::getInstance()->getgamemode();
  if (!eng::MenuItemSprite::init(eng::Sprite::createWithSpriteFrameName(baseImageOf(mode)),
                                 eng::Sprite::createWithSpriteFrameName(baseImageOf(mode)), nullptr,
                                 std::move(handler)))
    return false;
  // Over the base images, which lie at z 0.
  for (eng::Node* child :
       {static_cast<eng::Node*>(crownImage), static_cast<eng::Node*>(numberLabel), static_cast<eng::Node*>(lockImage),
        static_cast<eng::Node*>(crownLockImage), static_cast<eng::Node*>(stars[0]), static_cast<eng::Node*>(stars[1]),
        static_cast<eng::Node*>(stars[2])})
    addChild(child, 1);
  return true;
}

void StageMenuItemSprite::setBaseImages() {
  const char* base = baseImageOf(UserData::getInstance()->getgamemode());
  // The normal and selected images look alike but need a sprite apiece, since a node can have one
  // parent.
  setNormalImage(eng::Sprite::createWithSpriteFrameName(base));
  setSelectedImage(eng::Sprite::createWithSpriteFrameName(base));
}

void StageMenuItemSprite::setStageInfo(int number, int newGrade) {
  stage = number;
  setBaseImages();
  setGrade(newGrade);
  numberLabel->setText(std::to_string(number));
}

void StageMenuItemSprite::setGrade(int value) {
  grade = value;
  // A grade outside 1 to 3 lights no star but is still stored: 5 comes back from getGrade and
  // shows none, while 2 shows stars 0 and 1.
  const int shown = value >= 1 && value <= 3 ? value : 0;
  for (int i = 0; i < 3; ++i) stars[i]->setVisible(i < shown);
}

void StageMenuItemSprite::setCrown(bool on) {
  crown = on;
  crownImage->setVisible(on);
}

void StageMenuItemSprite::setActive(bool on) {
  active = on;
  setEnabled(on);
  updateImagesVisibility();
}

void StageMenuItemSprite::updateImagesVisibility() {
  // At most one lock shows: an inactive crown stage gets the crown lock, an active stage neither.
  lockImage->setVisible(!active && !crown);
  crownLockImage->setVisible(!active && crown);
}

void StageMenuItemSprite::setPositionCenter(eng::Vec2 corner) {
  const eng::Size s = contentSize();
  setPosition(corner + eng::Vec2(s.width / 2, s.height / 2));
}
