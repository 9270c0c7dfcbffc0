/*
 * Keeps the one battle HUD and runs its gauges, short-lived texts and end popups. The accessor
 * builds the HUD on first use, and Delete drops it. Score, combo and stage number are not passed
 * in but read from DataGameSetup at the moment they are shown, so they must be stored there before
 * showCombo or the end calls. Attack texts remove themselves after their move, while the combo
 * text is one sprite used again and again. Both end calls pause the battle before they open their
 * popup.
 */
#include "Battle/GameHudLayer.h"

#include "Battle/AchieveBar.h"
#include "Battle/BattleEffect.h"
#include "Battle/BattleLayer.h"
#include "Battle/GameScene.h"
#include "Battle/MinimapBar.h"
#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Popup/ChallengeEndPopup.h"
#include "Popup/GameEndPopup.h"
#include "UI/WarningPopup.h"
#include "eng/actions/actions.h"
#include "eng/audio.h"
#include "eng/reset_hooks.h"
#include "eng/sprite.h"

namespace {
GameHudLayer* s_hud = nullptr;
}

GameHudLayer* GameHudLayer::sharedGameHudLayer() {
  if (!s_hud) {
    eng::releaseAtReset(s_hud);
    // The pointer is stored before init runs, so a call to the accessor during the build gets this
    // same HUD instead of starting a second one.
    s_hud = new GameHudLayer();
    s_hud->init();
  }
  return s_hud;
}

void GameHudLayer::Delete() {
  GameHudLayer* hud = s_hud;
  // Cleared before the release, so nothing that runs during destruction can reach the dying HUD
  // through the pointer.
  s_hud = nullptr;
  if (hud) hud->release();
}

GameHudLayer::GameHudLayer() : GameHudLayer(GameHudLayerSettings{}) {}

GameHudLayer::GameHudLayer(const GameHudLayerSettings& settings)
    : settings(settings),
      scoreGauge(nullptr),
      turnGauge(nullptr),
      windBatch(nullptr),
      windParticle(nullptr),
      comboText(nullptr),
      itemTab(nullptr),
      menuTab(nullptr),
      gameEndPopup(nullptr),
      challengeEndPopup(nullptr),
      messageDialog(nullptr),
      repairMode(false),
      rocketMode(false),
      rouletteOpen(false),
      rouletteMode(false),
      repairButton(nullptr),
      rocketButton(nullptr),
      rouletteButton(nullptr),
      windButton(nullptr),
      itemMenu(nullptr),
      repairOverlay(nullptr),
      rocketOverlay(nullptr),
      roulettePopup(nullptr),
      repairCount(nullptr),
      rocketCount(nullptr),
      windCount(nullptr),
      rouletteCount(nullptr),
      settingsMenu(nullptr),
      musicToggle(nullptr),
      soundToggle(nullptr),
      mainButton(nullptr) {}

GameHudLayer::~GameHudLayer() {
  // A HUD that is not the shared one, such as one made directly with other settings, must leave
  // the pointer alone.
  if (s_hud == this) s_hud = nullptr;
}

bool GameHudLayer::init() {
  if (!GameLayer::init()) return false;
  createObjs();
  setObjs();
  addObjs();
  messageDialog = WarningPopup::create();
  messageDialog->setDelegate(this);
  messageDialog->setVisible(false);
  addChild(messageDialog, 1);
  return true;
}

void GameHudLayer::update(float dt) {
  GameScene* battle = scene();
  // An infinity battle has no score gauge to update. Without a battle scene the HUD counts as
  // being in stage mode.
  if (!(battle && battle->getInfiniteMode()))
    scoreGauge->setCurrentScore(DataGameSetup::sharedDataGameSetup()->getCURRENT_SCORE());
  turnGauge->update(dt);
}

void GameHudLayer::playEffect(const char* file) { BattleEffect::playEffect(lastEffectId, file); }

void GameHudLayer::playButtonSound() {
  if (UserData::getInstance()->getisSoundEffect()) eng::Audio::instance().playEffect("Sound/game_se_button_001.mp3");
}

// The first hit of a chain shows nothing: combo 1 gives 0, combo 2 gives frame 1, combo 11 gives
// frame 10, and from 12 on no text appears.
void GameHudLayer::showCombo() {
  const int n = DataGameSetup::sharedDataGameSetup()->getCURRENT_COMBO() - 1;
  if (n < 1 || n > 10) return;
  // Otherwise the Hide at the end of the previous combo's sequence would make the new text vanish
  // early.
  comboText->stopAllActions();
  comboText->setSpriteFrame(BattleEffect::frameName("effect_text_combo_%03d.png", n));
  const eng::Size size = comboText->contentSize();
  // Adding half the size keeps the left and lower edges in place though the frames differ in size.
  comboText->setPosition(202 + size.width / 2, 158 + size.height / 2);
  actionLabCombo();
}

void GameHudLayer::actionLabCombo() {
  comboText->setVisible(false);
  comboText->setScale(0.7f);
  comboText->runAction(
      eng::Sequence::create(eng::Show::create(), eng::ScaleTo::create(0.8f, 1.2f), eng::Hide::create()));
  playEffect("Sound/battle_se_combo_001.mp3");
}

void GameHudLayer::showAttackText(int firstLane, int lastLane, int kind) {
  // Entry 0 is only a filler, as kinds start at 1. Kinds 1 and 5 share frame 1, which also serves
  // any kind outside 1..6.
  static constexpr int kFrameByKind[] = {1, 1, 2, 3, 4, 1, 5};
  const int f = kind >= 1 && kind <= 6 ? kFrameByKind[kind] : 1;
  const int first = static_cast<int>(BattleLayer::laneX(firstLane));
  const int last = static_cast<int>(BattleLayer::laneX(lastLane));
  eng::Sprite* text = eng::Sprite::createWithSpriteFrameName(BattleEffect::frameName("effect_text_001_%03d.png", f));
  text->setPosition(static_cast<float>(first + (last - first) / 2 + 37), 460);
  // Halfway between the two lanes, plus 37: lane positions 100 and 250 give 100 + 75 + 37 = 212.
  addChild(text, 0);
  text->runAction(eng::Sequence::create(eng::MoveBy::create(0.5f, eng::Vec2(0, 60)), eng::RemoveSelf::create()));
}

// The monster on the target cell calls this from setItemMissile with its own centre, so an empty
// target cell causes no explosion from there.
void GameHudLayer::onMissilAction(float x, float y) {
  BattleEffect::playOnce(this, 2, x, y, 0.8f, "missile_%03d.png", 1, 19, 1.0f);
  playEffect("Sound/battle_se_rocket_002.mp3");
}

void GameHudLayer::onGameEnd(bool win) {
  // While the popup is visible a repeated call is ignored, so the first result stays and the
  // battle is not paused again.
  if (!gameEndPopup || gameEndPopup->isVisible()) return;
  playButtonSound();
  pauseBattle(true);
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  gameEndPopup->setStageNumber(setup->getSTAGE_NUMBER());
  gameEndPopup->setGameScore(setup->getCURRENT_SCORE());
  gameEndPopup->setSucess(win);
  gameEndPopup->setShow(true);
}

// The result is ignored, since this popup shows only the score. Where the settings leave the popup
// out, the call returns before it pauses anything.
void GameHudLayer::onInfinityEnd(bool) {
  if (!challengeEndPopup || challengeEndPopup->isVisible()) return;
  playButtonSound();
  pauseBattle(true);
  challengeEndPopup->setGameScore(DataGameSetup::sharedDataGameSetup()->getCURRENT_SCORE());
  challengeEndPopup->setShow(true);
}
