#include "Battle/GameScene.h"

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Puzzle/PuzzleLayer.h"
#include "eng/director.h"
#include "eng/reset_hooks.h"

namespace {
GameScene* s_scene = nullptr;
// Seconds from set-up to the ready text, and the length of the ready and start texts.
constexpr float kReadyDelay = 0.5f;
constexpr float kTextsSeconds = 2.4f;
constexpr float kBoardHeight = 395.0f;
constexpr int kBoardZ = 10;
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
    eng::registerResetHook([] { s_scene = nullptr; });
  }
  return s_scene;
}

GameScene::GameScene()
    : playing(false),
      turnInterval(kTurnInterval),
      turnTimer(0),
      paused(false),
      stopTurn(false),
      win(false),
      ended(false),
      puzzleLayer(nullptr) {}

GameScene::~GameScene() {
  removeAllChildren();
  unscheduleUpdate();
  if (s_scene == this) s_scene = nullptr;
}

bool GameScene::init() {
  if (!BaseScene::init()) return false;
  setColor(eng::Color3B(255, 255, 255));
  setOpacity(255);
  setTag(kSceneTag);
  playing = false;
  return true;
}

void GameScene::restartGame() {
  playing = false;
  deallocGame();
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  setup->initData();
  setup->setCURRENT_TURN(0);
  setup->setCURRENT_SCORE(0);
  setup->setACHIEVE1_SCORE(0);
  setup->setACHIEVE2_SCORE(0);
  setup->setACHIEVE3_SCORE(0);
  turnInterval = kTurnInterval;
  turnTimer = 0;
  paused = stopTurn = win = ended = false;
  createObject();
  initObject();
  setObject();
  addObject();
  scheduleOnce(&GameScene::readyGame, kReadyDelay);
}

void GameScene::deallocGame() {
  removeAllChildren();
  unscheduleUpdate();
  puzzleLayer = nullptr;
}

void GameScene::createObject() {
  puzzleLayer = PuzzleLayer::create();
}

void GameScene::initObject() {
  if (!puzzleLayer) return;
  puzzleLayer->setContentSize(eng::Size(eng::Director::instance().visibleSize().width, kBoardHeight));
  puzzleLayer->setDelegate(this);
}

void GameScene::setObject() {
  if (puzzleLayer) puzzleLayer->setParentScene(this);
}

void GameScene::addObject() {
  if (puzzleLayer) addChild(puzzleLayer, kBoardZ);
}

void GameScene::readyGame(float) {
  scheduleOnce(&GameScene::startGameAfterTexts, kTextsSeconds);
}

void GameScene::startGameAfterTexts(float) {
  startGame();
}

void GameScene::startGame() {
  turnTimer = 0;
  scheduleUpdate();
  playing = true;
}

void GameScene::update(float dt) {
  if (ended) return;
  if (UserData::getInstance()->getgamemode() == 0 && !paused && !stopTurn) {
    turnTimer += dt;
    if (turnTimer >= turnInterval) {
      onTurnUp(nullptr);
      turnTimer = 0;
    }
  }
}

void GameScene::setPause(bool pause) {
  paused = pause;
  if (puzzleLayer) puzzleLayer->showPuzzle(!pause);
}

void GameScene::setChangeKindAll(int kind) {
  if (puzzleLayer) puzzleLayer->setChangeKindAll(kind);
}

void GameScene::onGameEnd(bool result) {
  ended = true;
  win = result;
  if (puzzleLayer) puzzleLayer->stopAllActions();
  unscheduleUpdate();
}

void GameScene::onTurnUp(PuzzleLayer*) {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  setup->setCURRENT_TURN(setup->getCURRENT_TURN() + 1);
}

void GameScene::onAttackOn(PuzzleLayer*, int, int, const eng::Rect&) {}

void GameScene::onComboUp(PuzzleLayer*) {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  setup->setCURRENT_COMBO(setup->getCURRENT_COMBO() + 1);
}
