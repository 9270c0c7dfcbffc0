// The HUD's build (gauges, wind particle, combo text, tabs, roulette, end popups), its item
// effects and the helpers its handlers share.
#include <string>
#include <vector>

#include "Battle/AchieveBar.h"
#include "Battle/BattleEffect.h"
#include "Battle/BattleLayer.h"
#include "Battle/GameHudLayer.h"
#include "Battle/GameScene.h"
#include "Battle/MinimapBar.h"
#include "Battle/RoulettePopup.h"
#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/ManagerGameServer.h"
#include "Popup/ChallengeEndPopup.h"
#include "Popup/GameEndPopup.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/SlidePopup.h"
#include "UI/WarningPopup.h"
#include "eng/actions/actions.h"
#include "eng/director.h"
#include "eng/sprite.h"
#include "eng/text.h"
#include "eng/text_label.h"
#include "eng/texture.h"
#include "eng/widgets/particle_batch_node.h"
#include "eng/widgets/particle_definition.h"
#include "eng/widgets/particle_system.h"

namespace {
// Room of the wind batch, in particles.
constexpr int kWindCapacity = 500;
// The repair and wind effects below both stand at this height. The item tab's file places its lane
// buttons by a constant of the same value, so a change here has to be made there too or effect and
// button drift apart.
constexpr float kFenceY = 408.0f;
}  // namespace

// Only creates the parts; nothing is placed or attached yet. setObjs and addObjs use these
// pointers without null checks, apart from challengeEndPopup, so this has to run before either of
// them.
void GameHudLayer::createObjs() {
  scoreGauge = AchieveBar::create();
  turnGauge = MinimapBar::create();
  windParticle = eng::ParticleSystem::create("particle/wind.plist");
  // Without its file the wind shows nothing, and the item still acts.
  if (!windParticle) windParticle = eng::ParticleSystem::createWithDefinition(eng::ParticleDefinition{});
  // The batch is built on the particle system's own texture, which is why windParticle must
  // already exist, if only as the empty fallback.
  windBatch = eng::ParticleBatchNode::createWithTexture(windParticle->texture(), kWindCapacity);
  comboText = eng::Sprite::create();
  itemTab = SlidePopup::create();
  menuTab = SlidePopup::create();
  roulettePopup = createRoulette();
  gameEndPopup = GameEndPopup::create();
  // Stays null when the settings do not ask for it, so code that uses this popup has to test the
  // pointer first, as setObjs and addObjs do.
  challengeEndPopup = settings.infinityEndPopup ? ChallengeEndPopup::create() : nullptr;
}

void GameHudLayer::setObjs() {
  const float visibleWidth = eng::Director::instance().visibleSize().width;
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();

  scoreGauge->setPosition(596, 476);
  scoreGauge->setContentSize(eng::Size(41, 467));
  scoreGauge->setAchiveScore(setup->getACHIEVE1_SCORE(), setup->getACHIEVE2_SCORE(), setup->getACHIEVE3_SCORE());
  scoreGauge->setCurrentScore(0);

  turnGauge->setPosition(4, 476);
  turnGauge->setContentSize(eng::Size(41, 467));
  turnGauge->setCurrentTurn(0);
  turnGauge->setMaxTurn(22);

  windParticle->setPosition(320, 480);
  // Keeps the wind still until onWind restarts the system with resetSystem.
  windParticle->stopSystem();

  comboText->setPosition(202, 158);
  comboText->setVisible(false);

  itemTab->setPosition(settings.itemTabClosedX, 18);
  itemTab->setContentSize(eng::Size(455, 373));
  itemTab->setImgPath("ui_battle_itemtab_%03d.png");
  itemTab->setDirection(0);
  // The first x is the closed place, the same one set as position above, and 0 is the open one.
  // Position and start value must agree, or the tab would rest somewhere other than where it
  // slides from.
  itemTab->setStartEndX(settings.itemTabClosedX, 0);
  itemTab->setDelegate(this);
  itemTab->setClose("ui_button_infomenu_%03d.png", 371, 169);

  menuTab->setPosition(visibleWidth - 39, 18);
  menuTab->setContentSize(eng::Size(180, 372));
  menuTab->setImgPath("ui_battle_menutab_%03d.png");
  menuTab->setDirection(1);
  // Closed, the tab leaves a strip of 39 points on screen; open, its whole width of 180 shows.
  // With a visible width of 640 it slides from x 601 to x 460.
  menuTab->setStartEndX(visibleWidth - 39, visibleWidth - 180);
  menuTab->setDelegate(this);
  menuTab->setClose("ui_button_menubar_%03d.png", 56, 169);

  // The casts give the list one common element type, and challengeEndPopup may be null in it.
  // Popups start hidden and report to onShowPopup through the delegate.
  for (LayerPopup* popup : {static_cast<LayerPopup*>(roulettePopup), static_cast<LayerPopup*>(gameEndPopup),
                            static_cast<LayerPopup*>(challengeEndPopup)}) {
    if (!popup) continue;
    popup->setDelegate(this);
    popup->setVisible(false);
  }

  // An infinite battle hides the score gauge and feeds the turn gauge from the infinity data;
  // otherwise the data of the current stage number is used.
  if (buildsForInfinity()) {
    scoreGauge->setVisible(false);
    turnGauge->setStageData(setup->getInfinityInfo());
  } else {
    scoreGauge->setVisible(true);
    turnGauge->setStageData(setup->getStageInfo(setup->getSTAGE_NUMBER()));
  }
  turnGauge->showEnemy();
}

// Expects createObjs to have run. The z-orders put gauges and tabs at 0, popups at 1 and the wind
// at 2, so the wind passes in front of an open popup.
void GameHudLayer::addObjs() {
  addChild(scoreGauge, 0);
  addChild(turnGauge, 0);
  // The particle system hangs on the batch and the batch on the HUD; windParticle is never added
  // to the HUD directly.
  windBatch->addChild(windParticle);
  addChild(windBatch, 2);
  addChild(comboText, 0);
  addChild(itemTab, 0);
  addChild(menuTab, 0);
  // initItemPopup below switches the repair and rocket modes off, and their close functions read
  // these pointers, so both must hold null by then. createItemPopup in turn has to come before
  // initItemPopup, which writes to the buttons and labels it makes.
  repairOverlay = nullptr;
  rocketOverlay = nullptr;
  createItemPopup();
  initItemPopup();
  createMenuPopup();
  addChild(roulettePopup, 1);
  addChild(gameEndPopup, 1);
  if (challengeEndPopup) addChild(challengeEndPopup, 1);
}

RoulettePopup* GameHudLayer::createRoulette() { return RoulettePopup::create(); }

BattleLayer* GameHudLayer::battlefield() const { return BattleLayer::sharedBattleLayer(); }

// Asks the shared scene rather than parentScene, and falls back to the stage layout when there is
// no scene.
bool GameHudLayer::buildsForInfinity() const {
  GameScene* battle = GameScene::sharedScene();
  return battle && battle->getInfiniteMode();
}

// ---- Effects -----------------------------------------------------------------------------------

void GameHudLayer::actionItemRepair(int lane) {
  eng::Sprite* effect = eng::Sprite::create();
  effect->setAnchorPoint(eng::Vec2(0, 0));
  effect->setPosition(BattleLayer::laneX(lane) - 5, kFenceY);
  addChild(effect, 0);
  // There is no frame 005: the last picture shows twice.
  const std::vector<std::string> frames = {"battle_effect_repair_001.png", "battle_effect_repair_002.png",
                                           "battle_effect_repair_003.png", "battle_effect_repair_004.png",
                                           "battle_effect_repair_006.png", "battle_effect_repair_006.png"};
  // Six pictures of 1/12 s make a round of half a second; three rounds last 1.5 s before
  // actionItemRepairEnd is called.
  effect->runFramesAndRemove(eng::Animation::create(frames, 0.5f / 6, 3), [this] { actionItemRepairEnd(); });
  playEffect("Sound/battle_se_repair_001.mp3");
}

void GameHudLayer::actionWind() {
  eng::Sprite* effect = eng::Sprite::createWithSpriteFrameName("battle_effect_wind_005.png");
  effect->setAnchorPoint(eng::Vec2(0, 0));
  effect->setPosition(0, kFenceY);
  effect->setScaleX(1.0f);
  effect->setScaleY(0.2f);
  addChild(effect, 0);
  const float top = eng::Director::instance().visibleSize().height;
  // Both actions run side by side for 1.5 s. The width is already at scale 1, so only the height
  // grows, from a fifth to full, while the sprite climbs from the fence to the top edge.
  effect->runAction(eng::ScaleTo::create(1.5f, 1.0f));
  effect->runAction(eng::Sequence::create(eng::MoveTo::create(1.5f, eng::Vec2(0, top)),
                                          eng::CallFunc::create([this] { actionWindEnd(); }),
                                          eng::RemoveSelf::create()));
  playEffect("Sound/game_se_puzzle_air_001.mp3");
}

// ---- Shared helpers ----------------------------------------------------------------------------

GameScene* GameHudLayer::scene() const { return dynamic_cast<GameScene*>(parentScene); }

void GameHudLayer::pauseBattle(bool pause) {
  if (GameScene* battle = scene()) battle->setPause(pause);
}

// Answers false when parentScene is not a GameScene, so the item handlers then go on as in a
// running battle.
bool GameHudLayer::battleEnded() const {
  GameScene* battle = scene();
  return battle && battle->isGameEnded();
}

void GameHudLayer::showMessage(int entry) {
  messageDialog->setOkButton(false);
  messageDialog->setText(DataGameSetup::sharedDataGameSetup()->getString(entry).c_str());
  messageDialog->setShow(true, true);
}

// Both values are stored on the server manager before the request goes out. A missing user id is
// sent as an empty string instead of being dereferenced.
void GameHudLayer::reportItem(const char* itemId) {
  ManagerGameServer* server = ManagerGameServer::sharedManager();
  eng::Text* userId = UserData::getInstance()->getUserID();
  server->setClientDataWithID("kakao_id", userId ? userId->c_str() : "");
  server->setClientDataWithID("item_id", itemId);
  server->requestSeverWithID(kRequestUseItem, nullptr);
}

MyMenuItemSprite* GameHudLayer::getItemButton(int item) const {
  switch (item) {
    case kItemRepair:
      return repairButton;
    case kItemRocket:
      return rocketButton;
    case kItemWind:
      return windButton;
    case kItemRoulette:
      return rouletteButton;
    default:
      return nullptr;
  }
}

// Numbers without a label give null. showCount tests for that, while initItemPopup does not and
// relies on each number in its loop having a label.
eng::TextLabel* GameHudLayer::getItemCount(int item) const {
  switch (item) {
    case kItemRepair:
      return repairCount;
    case kItemRocket:
      return rocketCount;
    case kItemWind:
      return windCount;
    case kItemRoulette:
      return rouletteCount;
    default:
      return nullptr;
  }
}

void GameHudLayer::showCount(int item) {
  UserData* user = UserData::getInstance();
  // The leading 0 fills slot 0 so that the item number serves as the index: item 3 reads
  // getitem3(). The range test below keeps other numbers from reading past the array.
  const int counts[] = {0, user->getitem1(), user->getitem2(), user->getitem3(), user->getitem4()};
  if (eng::TextLabel* label = getItemCount(item); label && item >= 1 && item <= 4)
    label->setText(std::to_string(counts[item]));
}
