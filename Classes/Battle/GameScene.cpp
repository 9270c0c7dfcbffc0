#include "Battle/GameScene.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Battle/BattleEffect.h"
#include "Battle/BattleLayer.h"
#include "Battle/GameHudLayer.h"
#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/JniAndroid.h"
#include "Puzzle/PuzzleLayer.h"
#include "eng/actions/actions.h"
#include "eng/audio.h"
#include "eng/director.h"
#include "eng/layer.h"
#include "eng/reset_hooks.h"
#include "eng/scene.h"
#include "eng/sprite.h"

namespace {
GameScene* s_scene = nullptr;
// Seconds from set-up to the ready text.
constexpr float kReadyDelay = 0.5f;
constexpr float kBoardHeight = 395.0f;
constexpr float kFenceY = 408.0f;
constexpr int kShadeZ = 100;
constexpr int kHeartZ = 1000;
}  // namespace

GameScene* GameScene::sharedScene() {
  if (!s_scene) {
    auto* scene = new GameScene();
    s_scene = scene;
    if (!scene->init()) {
      s_scene = nullptr;
      delete scene;
      return nullptr;
    }
    scene->autorelease();
    // The pointer does not hold the scene; the kit only forgets it.
    eng::forgetAtReset(s_scene);
  }
  return s_scene;
}

void GameScene::destroyInstance() {
  GameScene* scene = s_scene;
  s_scene = nullptr;
  if (scene) scene->removeFromParent(true);
}

GameScene::GameScene() : GameScene(GameSceneSettings{}) {}

GameScene::GameScene(const GameSceneSettings& settings)
    : settings(settings),
      playing(false),
      turnInterval(settings.turnInterval),
      turnTimer(0),
      paused(false),
      stopTurn(false),
      win(false),
      ended(false),
      infinite(false),
      infinityStage(0),
      rocketLane(0),
      background(nullptr),
      readyText(nullptr),
      startText(nullptr),
      failText(nullptr),
      clearText(nullptr),
      rocketBanner(nullptr),
      battleLayer(nullptr),
      puzzleLayer(nullptr),
      hudLayer(nullptr) {}

GameScene::~GameScene() {
  removeAllChildren();
  if (hudLayer) GameHudLayer::Delete();
  unscheduleUpdate();
  if (s_scene == this) s_scene = nullptr;
}

bool GameScene::init() {
  if (!BaseScene::init()) return false;
  setColor(eng::Color3B(255, 255, 255));
  setOpacity(255);
  setTag(settings.sceneTag);
  battleLayer = nullptr;
  hudLayer = nullptr;
  playing = false;
  return true;
}

// ---- Set-up ------------------------------------------------------------------------------------

void GameScene::restartGame() { setUp(false); }

void GameScene::setInfiniteMode() { setUp(true); }

void GameScene::setUp(bool infinity) {
  playing = false;
  deallocGame();
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  if (!infinity) setup->initData();
  resetPlay();
  infinite = infinity;
  if (infinity) {
    setup->setInfinityInfo();
    const int last = std::max(UserData::getInstance()->getLastStage(), 1);
    infinityStage = static_cast<int>(lrand48() % last) + 1;
    setup->setSTAGE_NUMBER(infinityStage);
  }
  createObject();
  initObject();
  setObject();
  addObject();
  scheduleOnce(&GameScene::readyGame, kReadyDelay);
}

void GameScene::resetPlay() {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  setup->setCURRENT_TURN(0);
  setup->setCURRENT_SCORE(0);
  setup->setACHIEVE1_SCORE(0);
  setup->setACHIEVE2_SCORE(0);
  setup->setACHIEVE3_SCORE(0);
  turnInterval = settings.turnInterval;
  turnTimer = 0;
  paused = stopTurn = win = ended = false;
}

void GameScene::deallocGame() {
  const bool hadBattle = battleLayer != nullptr, hadHud = hudLayer != nullptr;
  removeAllChildren();
  unscheduleUpdate();
  if (hadBattle) BattleLayer::Delete();
  if (hadHud) GameHudLayer::Delete();
  battleLayer = nullptr;
  puzzleLayer = nullptr;
  hudLayer = nullptr;
}

void GameScene::createObject() {
  puzzleLayer = PuzzleLayer::create();
  battleLayer = BattleLayer::sharedBattleLayer();
  battleLayer->initData();
  hudLayer = GameHudLayer::sharedGameHudLayer();
  createTexts();
  const int stage = DataGameSetup::sharedDataGameSetup()->getSTAGE_NUMBER();
  char frame[64];
  std::snprintf(frame, sizeof frame, "game_stage_bg_%03d_001.png", (stage - 1) / 20 + 1);
  background = eng::Sprite::createWithSpriteFrameName(frame);
}

void GameScene::createTexts() {
  readyText = eng::Sprite::createWithSpriteFrameName("ui_battle_text_001.png");
  startText = eng::Sprite::createWithSpriteFrameName("ui_battle_text_002.png");
  failText = eng::Sprite::createWithSpriteFrameName("ui_battle_text_004.png");
  clearText = eng::Sprite::createWithSpriteFrameName("ui_battle_text_003.png");
  rocketBanner = eng::Sprite::createWithSpriteFrameName("battle_effect_roket_004.png");
}

void GameScene::initObject() {
  background->setAnchorPoint(eng::Vec2(0, 0));
  background->setPosition(0, 0);
  if (puzzleLayer) {
    puzzleLayer->setContentSize(eng::Size(eng::Director::instance().visibleSize().width, kBoardHeight));
    puzzleLayer->setDelegate(this);
  }
  placeTexts();
}

void GameScene::placeTexts() {
  for (eng::Sprite* text : {readyText, startText, failText, clearText, rocketBanner}) {
    text->setAnchorPoint(eng::Vec2(0, 0));
    text->setPosition(-text->contentSize().width, 0);
  }
}

void GameScene::setObject() {
  if (puzzleLayer) puzzleLayer->setParentScene(this);
  battleLayer->setParentScene(this);
  hudLayer->setParentScene(this);
}

void GameScene::addObject() {
  addChild(background, kBackgroundZ);
  addChild(battleLayer, kBattleZ);
  if (puzzleLayer) addChild(puzzleLayer, kBoardZ);
  addChild(hudLayer, kHudZ);
  for (eng::Sprite* text : {readyText, startText, failText, clearText, rocketBanner}) addChild(text, kTextZ);
}

// ---- Start sequence and per-frame step ---------------------------------------------------------

void GameScene::playEffect(const char* file) { BattleEffect::playEffect(lastEffectId, file); }

void GameScene::runText(eng::Sprite* text, float slide, float wait, void (GameScene::*then)()) {
  // A scene that has not been set up has no texts.
  if (!text) return;
  const float width = text->contentSize().width;
  text->runAction(eng::Sequence::create(eng::MoveTo::create(slide, eng::Vec2(0, 0)), eng::DelayTime::create(wait),
                                        eng::MoveTo::create(slide, eng::Vec2(width, 0)),
                                        eng::CallFunc::create([this, then] { (this->*then)(); })));
}

void GameScene::readyGame(float) {
  runText(readyText, 0.1f, 1.0f, &GameScene::actionStartGame);
  playEffect("Sound/battle_se_ready_001.mp3");
}

void GameScene::actionStartGame() {
  runText(startText, 0.1f, 1.0f, &GameScene::startGame);
  playEffect("Sound/battle_se_start_001.mp3");
}

void GameScene::startGame() {
  turnTimer = 0;
  eng::Audio& audio = eng::Audio::instance();
  audio.stopMusic();
  if (UserData::getInstance()->getisSettingBackgroundSound() && !audio.isMusicPlaying()) {
    char music[64];
    std::snprintf(music, sizeof music, "Sound/game_bgm_stage_%03d.mp3", 1);
    audio.playMusic(infinite ? "Sound/game_bgm_rank.mp3" : music, true);
  }
  scheduleUpdate();
  playing = true;
}

void GameScene::update(float dt) {
  if (ended) return;
  if (UserData::getInstance()->getgamemode() == 0 && !paused && !stopTurn) {
    turnTimer += dt;
    if (turnTimer >= turnInterval) {
      onTurnUp(nullptr);
      // The time past the interval is dropped.
      turnTimer = 0;
    }
  }
  if (battleLayer) battleLayer->update(dt);
  if (puzzleLayer) puzzleLayer->update(dt);
  if (hudLayer) hudLayer->update(dt);
}

void GameScene::setPause(bool pause) {
  paused = pause;
  if (puzzleLayer) puzzleLayer->showPuzzle(!pause);
}

void GameScene::setChangeKindAll(int kind) {
  if (puzzleLayer) puzzleLayer->setChangeKindAll(kind);
}

// ---- Board reports -----------------------------------------------------------------------------

void GameScene::onTurnUp(PuzzleLayer*) {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  setup->setCURRENT_TURN(setup->getCURRENT_TURN() + 1);
}

void GameScene::onAttackOn(PuzzleLayer*, int kind, int link, const eng::Rect& cells) {
  const int x0 = static_cast<int>(cells.origin.x), y0 = static_cast<int>(cells.origin.y);
  const int x1 = static_cast<int>(cells.size.width), y1 = static_cast<int>(cells.size.height);
  if (link == 2 || link == 3) {
    bool first = true;
    for (int c = x0; c <= x1; ++c)
      for (int r = y0; r <= y1; ++r) {
        if (battleLayer) battleLayer->createMissile(c, r, kind, 1, first);
        first = false;
      }
  } else if (link == 4) {
    if (battleLayer) battleLayer->createMissile(x0, y0, kind, 2, true);
  } else {
    return;
  }
  if (hudLayer) hudLayer->showAttackText(x0, x1, kind);
}

void GameScene::onComboUp(PuzzleLayer*) {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  const int before = setup->getCURRENT_COMBO();
  setup->setCURRENT_COMBO(before + 1);
  if (before >= 1 && hudLayer) hudLayer->showCombo();
}

void GameScene::reciveGameServer(ManagerGameServer*, int id, bool ok) {
  if (!ok) return;
  if (id == 16) {
    handOverKills();
    if (hudLayer) hudLayer->onGameEnd(win);
  } else if (id == 26) {
    handOverKills();
    if (hudLayer) hudLayer->onInfinityEnd(win);
  }
}

// ---- Rocket ------------------------------------------------------------------------------------

void GameScene::readyRocket(int lane) {
  rocketLane = lane;
  if (!rocketBanner) return;
  const float width = rocketBanner->contentSize().width;
  rocketBanner->setPosition(-width, 0);
  // Each banner run carries its own lane: two rockets in quick succession go up their own lanes.
  std::vector<eng::Action*> run{eng::MoveTo::create(0.2f, eng::Vec2(0, 0))};
  if (settings.rocketBannerHold > 0) run.push_back(eng::DelayTime::create(settings.rocketBannerHold));
  run.push_back(eng::MoveTo::create(0.2f, eng::Vec2(width, 0)));
  run.push_back(eng::CallFunc::create([this, lane] { fireRocket(lane); }));
  rocketBanner->runAction(eng::Sequence::create(run));
  if (lastEffectId != 0) eng::Audio::instance().stopEffect(lastEffectId);
}

void GameScene::shakeScene() {
  runAction(eng::Repeat::create(
      eng::Sequence::create(eng::MoveBy::create(0.05f, eng::Vec2(3, 0)), eng::MoveBy::create(0.05f, eng::Vec2(-3, 0))),
      12));
}

void GameScene::fireRocket(int lane) {
  shakeScene();
  const eng::Size visible = eng::Director::instance().visibleSize();
  const float x = BattleLayer::laneX(lane);
  const float height = visible.height - kFenceY;
  eng::ColorLayer* left = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 0), x, height);
  left->setPosition(0, kFenceY);
  eng::ColorLayer* right = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 0), visible.width - x - 75, height);
  right->setPosition(x + 75, kFenceY);
  for (eng::ColorLayer* shade : {left, right}) {
    addChild(shade, kShadeZ);
    shade->runAction(eng::Sequence::create(eng::FadeTo::create(1.4f, 128), eng::RemoveSelf::create()));
  }
  if (battleLayer) battleLayer->fireRocket(lane);
}

// ---- End of the battle -------------------------------------------------------------------------

void GameScene::endBattle(bool result, bool infinity) {
  ended = true;
  win = result;
  if (puzzleLayer) puzzleLayer->stopAllActions();
  unscheduleUpdate();
  const bool clear = result && !infinity;
  runText(clear ? clearText : failText, 0.2f, 0.6f,
          infinity ? &GameScene::InfinityOver
          : clear  ? &GameScene::onHeartAction
                   : &GameScene::gameOver);
  playEffect(clear ? "Sound/battle_se_clear_001.mp3" : "Sound/battle_se_fail_001.mp3");
}

void GameScene::onGameEnd(bool result) { endBattle(result, false); }

void GameScene::onInfinityEnd(bool result) { endBattle(result, true); }

void GameScene::onHeartAction() {
  if (UserData::getInstance()->getisSoundEffect()) eng::Audio::instance().playEffect("Sound/game_se_heart_001.mp3");
  eng::Sprite* heart = eng::Sprite::createWithSpriteFrameName("heart_effect_005.png");
  heart->setPosition(320, eng::Director::instance().visibleSize().height / 2 + 100);
  heart->setVisible(true);
  addChild(heart, kHeartZ);
  heart->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.2f), eng::ScaleTo::create(0.2f, 1.0f),
                                          eng::ScaleTo::create(0.2f, 1.5f), eng::ScaleTo::create(0.2f, 1.0f),
                                          BattleEffect::animate("heart_effect_%03d.png", 5, 8, 0.4f),
                                          eng::MoveBy::create(0.2f, eng::Vec2(0, 20)),
                                          eng::CallFunc::create([this] { gameOver(); }), eng::RemoveSelf::create()}));
}

void GameScene::gameOver() {
  JniAndroid::sharedJniAndroid()->ShowFullAdMob();
  if (win) handOverKills();
  if (hudLayer) hudLayer->onGameEnd(win);
}

void GameScene::InfinityOver() {
  handOverKills();
  if (hudLayer) hudLayer->onInfinityEnd(win);
}

void GameScene::handOverKills() {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  UserData* user = UserData::getInstance();
  for (int n = 1; n <= DataGameSetup::kMonsterCount; ++n) {
    const int count = setup->CURRENT_KILL_COUNT[static_cast<std::size_t>(n)];
    if (count == 0) continue;
    const long long total = static_cast<long long>(user->getKillMonster(n)) + count;
    user->setKillMonster(n, static_cast<int>(std::min<long long>(total, INT_MAX)));
  }
}

void GameScene::nextScene(eng::Node* node) {
  if (auto* scene = dynamic_cast<eng::Scene*>(node)) eng::Director::instance().replaceScene(scene);
}
