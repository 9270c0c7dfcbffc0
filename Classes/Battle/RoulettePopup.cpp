/*
 * Runs the wheel popup as a chain of actions. Opening starts an endless turn, Stop replaces it
 * with a timed run-out, and the callback behind the run-out turns the wheel's rotation into a
 * piece kind, gives it to the scene and closes the popup. The scene is asked for again at each use
 * through the virtual resultScene(), so a null scene just skips the board change.
 */
#include "Battle/RoulettePopup.h"

#include <vector>

#include "Battle/GameScene.h"
#include "Data/UserData.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "eng/actions/actions.h"
#include "eng/audio.h"
#include "eng/menu.h"
#include "eng/sprite.h"

namespace {
eng::Sprite* frame(const char* name) { return eng::Sprite::createWithSpriteFrameName(name); }

// A node placed by its lower-left corner (centre anchor kept).
void placeByCorner(eng::Node* node, float x, float y) {
  node->setPosition(x + node->contentSize().width / 2, y + node->contentSize().height / 2);
}
}  // namespace

RoulettePopup* RoulettePopup::create() {
  auto* popup = new RoulettePopup();
  if (!popup->init()) {
    delete popup;
    return nullptr;
  }
  popup->autorelease();
  return popup;
}

RoulettePopup::RoulettePopup() : RoulettePopup(RoulettePopupSettings{}) {}

RoulettePopup::RoulettePopup(const RoulettePopupSettings& settings)
    : settings(settings), stopButton(nullptr), closeButton(nullptr), menu(nullptr), pointer(nullptr), wheel(nullptr) {}

RoulettePopup::~RoulettePopup() = default;

bool RoulettePopup::init() {
  if (!LayerPopup::init()) return false;
  shown = false;
  setShowTouchPriority(-149);
  eng::Sprite* board = frame("battle_effect_roulette_001.png");
  pointer = frame("battle_effect_roulette_003.png");
  wheel = frame("battle_effect_roulette_002.png");
  closeButton = MyMenuItemSprite::create(frame("ui_button_close_001.png"), frame("ui_button_close_002.png"),
                                         frame("ui_button_close_002.png"), this, &RoulettePopup::onClose);
  stopButton =
      MyMenuItemSprite::create(frame("battle_effect_roulette_004.png"), frame("battle_effect_roulette_005.png"),
                               frame("battle_effect_roulette_005.png"), this, &RoulettePopup::onStop);
  menu = eng::Menu::create({closeButton, stopButton});
  menu->setPosition(0, 0);
  placeByCorner(board, 45, 196);
  placeByCorner(wheel, 76, 236);
  placeByCorner(pointer, 297, 652);
  stopButton->setPositionCenter(eng::Vec2(278, 433));
  closeButton->setPositionCenter(eng::Vec2(532, 696));
  contentLayer->addChild(board, 0);
  contentLayer->addChild(wheel, 0);
  contentLayer->addChild(pointer, 0);
  contentLayer->addChild(menu, 1);
  if (!settings.closeable) closeButton->setEnabled(false);
  return true;
}

void RoulettePopup::update(float) {}

// The double modulo brings negative angles into 0..359 too. Angle 100 gives (100 - 21) / 40 + 1 =
// 2, kind 2; -10 becomes 350 and gives index 9, whose entry repeats entry 0 because the first
// sector wraps past 0.
int RoulettePopup::kindForAngle(int angle) {
  static constexpr int kKinds[] = {1, 4, 2, 3, 1, 6, 4, 2, 3, 1};
  angle = ((angle % 360) + 360) % 360;
  // Sector 0 runs 341..20; the others follow every 40 degrees from 21.
  if (angle <= 20) return kKinds[0];
  return kKinds[(angle - 21) / 40 + 1];
}

void RoulettePopup::setShow(bool show) {
  if (!show) {
    shown = false;
    return;
  }
  LayerPopup::setShow(true, true);
  actionRouletteStart();
  stopButton->setEnabled(true);
  closeButton->setEnabled(settings.closeable);
}

void RoulettePopup::actionRouletteStart() {
  // A turn left running would add its rotation to the new one.
  wheel->stopAllActions();
  wheel->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0f, 360)));
  if (UserData::getInstance()->getisSettingSoundEffect())
    eng::Audio::instance().playEffect("Sound/battle_se_roulette_001.mp3", true);
}

void RoulettePopup::onStop(eng::Object*) {
  // After the battle's end no item is spent any more.
  GameScene* scene = resultScene();
  if (scene && scene->isGameEnded()) return;
  UiSound::playButton();
  // Both buttons go off before the run-out, so a second tap can neither spend another item nor
  // close the popup under the turning wheel.
  closeButton->setEnabled(false);
  stopButton->setEnabled(false);
  actionRouletteStop();
  if (!settings.spendsItem) return;
  UserData* user = UserData::getInstance();
  user->setitem4(user->getitem4() - 1);
}

GameScene* RoulettePopup::resultScene() const { return GameScene::sharedScene(); }

void RoulettePopup::actionRouletteStop() {
  wheel->stopAllActions();
  // The run-out is exactly one full turn, so the wheel comes to rest at the angle it had at the
  // tap: that moment decides the result, and the easing only shapes the way there.
  wheel->runAction(eng::Sequence::create(eng::EaseExponentialOut::create(eng::RotateBy::create(kRunOutSeconds, 360)),
                                         eng::CallFunc::create([this] { actionRouletteStopEnd(); })));
  eng::Audio& audio = eng::Audio::instance();
  // Ends the looping spin sound; it has to come before the stop sound, which it would silence as
  // well.
  audio.stopAllEffects();
  if (UserData::getInstance()->getisSoundEffect()) audio.playEffect("Sound/battle_se_roulette_002.mp3");
}

void RoulettePopup::actionRouletteStopEnd() {
  // Drops the fraction and whole turns: a rotation of 800.6 becomes 80, which is kind 2.
  const int angle = static_cast<int>(wheel->rotation()) % 360;
  if (GameScene* scene = resultScene()) scene->setChangeKindAll(kindForAngle(angle));
  std::vector<eng::Action*> close;
  if (settings.closeDelay > 0) close.push_back(eng::DelayTime::create(settings.closeDelay));
  close.push_back(eng::CallFunc::create([this] { actionClose(); }));
  runAction(eng::Sequence::create(close));
}

void RoulettePopup::actionClose() { onClose(nullptr); }

void RoulettePopup::onClose(eng::Object*) {
  UiSound::playButton();
  eng::Audio::instance().stopAllEffects();
  // Calls the base class's two-argument form, since this class's setShow(false) would leave the
  // popup on screen.
  LayerPopup::setShow(false, true);
}
