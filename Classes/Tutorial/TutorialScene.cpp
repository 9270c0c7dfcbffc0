/*
 * Connects the tutorial's board, battlefield, HUD and overlay to a table of script steps. init
 * creates the parts, wires them, adds them to the scene and starts play, each phase using the
 * pointers set before it. The overlay's onNext runs a step's begin calls, a turn runs its turn
 * calls, and a fired group runs its end calls after a delay; run turns each call into an operation
 * on one of the parts. The overlay alone holds the current step number, so a call that advances it
 * changes what later lookups find. Delayed work is run as actions on the scene.
 */
#include "Tutorial/TutorialScene.h"

#include <vector>

#include "Data/DataGameSetup.h"
#include "Tutorial/GameTutorialLayer.h"
#include "Tutorial/TBattleLayer.h"
#include "Tutorial/TGameHudLayer.h"
#include "Tutorial/TPuzzleLayer.h"
#include "eng/actions/actions.h"
#include "eng/director.h"
#include "eng/reset_hooks.h"
#include "eng/sprite.h"

namespace {
TutorialScene* s_tutorialScene = nullptr;

const GameSceneSettings kSettings{
    .sceneTag = TutorialScene::kTutorialSceneTag,
    .turnInterval = 1.5f,
    .rocketBannerHold = 0,
};
constexpr float kBoardHeight = 395.0f;
// The holes over the wind's and the roulette's buttons in the open item tab.
constexpr float kWindHoleX = 54, kRouletteHoleX = 212;
// With this width the wind's hole spans x 54 to 208 and the roulette's 212 to 366, so the two
// never overlap.
constexpr float kItemHoleY = 75, kItemHoleWidth = 154, kItemHoleHeight = 120;

using Script = BattleTutorialScript;
}  // namespace

TutorialScene* TutorialScene::sharedScene() {
  if (!s_tutorialScene) {
    // The pointer holds no reference: the kit only forgets it.
    eng::forgetAtReset(s_tutorialScene);
    // Assigned only once init has built and started the scene, so during init the pointer is still
    // null. A failed init leaves it null, and the next call tries again.
    s_tutorialScene = create();
  }
  return s_tutorialScene;
}

TutorialScene* TutorialScene::create() { return eng::createObject<TutorialScene>(); }

TutorialScene::TutorialScene() : GameScene(kSettings), board(nullptr), field(nullptr), hud(nullptr), overlay(nullptr) {}

TutorialScene::~TutorialScene() {
  // The children go first, so the HUD is no longer attached when Delete releases it. hudLayer is
  // then cleared because the base destructor still runs after this one and must not find the
  // released HUD.
  removeAllChildren();
  TGameHudLayer::Delete();
  hudLayer = nullptr;
  unscheduleUpdate();
  // A scene made directly with create() is not the shared one, and its end must leave the shared
  // pointer alone.
  if (s_tutorialScene == this) s_tutorialScene = nullptr;
}

bool TutorialScene::init() {
  if (!GameScene::init()) return false;
  resetPlay();
  createObject();
  initObject();
  setObject();
  addObject();
  startGame();
  return true;
}

// ---- Building ----------------------------------------------------------------------------------

void TutorialScene::createObject() {
  background = eng::Sprite::createWithSpriteFrameName("game_stage_bg_001_001.png");
  board = TPuzzleLayer::create();
  // The same node under two pointers: the battle scene works through puzzleLayer, this class
  // through the tutorial type. The battlefield and the HUD are held the same way.
  puzzleLayer = board;
  field = TBattleLayer::sharedTBattleLayer();
  battleLayer = field;
  if (DataGameSetup::sharedDataGameSetup()->getSTAGE_TUTORIAL()) {
    field->setTutorialStageInfo();
    board->setTutorial();
    field->setTutorial();
  }
  field->initData();
  hud = TGameHudLayer::sharedTGameHudLayer();
  hudLayer = hud;
  createTexts();
  overlay = GameTutorialLayer::create();
}

void TutorialScene::initObject() {
  background->setAnchorPoint(eng::Vec2(0, 0));
  background->setPosition(0, 0);
  board->setContentSize(eng::Size(eng::Director::instance().visibleSize().width, kBoardHeight));
  // The delegate bases are inherited privately, so this conversion is possible only inside the
  // class.
  board->setDelegate(static_cast<TPuzzleLayerDelegate*>(this));
  overlay->setDelegate(static_cast<GameTutorialLayerDelegate*>(this));
  placeTexts();
}

void TutorialScene::setObject() {
  GameScene::setObject();
  overlay->setParentScene(this);
}

void TutorialScene::addObject() {
  GameScene::addObject();
  addChild(overlay, kOverlayZ);
}

void TutorialScene::startGame() {
  // The locks come before the overlay starts, so that nothing a step unlocks from then on is
  // locked again here.
  hud->onItemTouchEnable(false);
  // No item works before the script unlocks one.
  hud->onSubItemTouchEnable(TGameHudLayer::kScriptNone);
  board->setPuzzlePieceAllDisable();
  overlay->onStart();
  GameScene::startGame();
}

// ---- The board's reports -----------------------------------------------------------------------

void TutorialScene::onTurnUp(PuzzleLayer*) { onTurnUp(); }

void TutorialScene::onTurnUp(TPuzzleLayer*) { onTurnUp(); }

void TutorialScene::onTurnUp() {
  // The qualified name reaches the battle scene's own turn. The virtual overload would lead back
  // to this method and recurse endlessly.
  GameScene::onTurnUp(nullptr);
  // Looked up after the battle scene has counted the turn; a number without a step runs nothing.
  if (const Script::Step* step = Script::step(getTutorialNumber())) run(step->onTurn);
}

void TutorialScene::onAttackOn(TPuzzleLayer* layer, int kind, int link, const eng::Rect& cells) {
  GameScene::onAttackOn(layer, kind, link, cells);
  // The missiles fly first; then the script goes on.
  overlay->setCover(eng::Rect(0, -1, 0, 0));
  // The step is read when the delay is over, not now, so the end calls are those of the step
  // current at that moment.
  runAction(eng::Sequence::create(eng::DelayTime::create(kAfterFire),
                                  eng::CallFunc::create([this] { actionTutorialEnd(); })));
}

void TutorialScene::onComboUp(TPuzzleLayer* layer) {
  GameScene::onComboUp(layer);
  // No swipe or tap starts while a chain runs.
  board->setPuzzlePieceAllDisable();
}

// ---- Script ------------------------------------------------------------------------------------

int TutorialScene::getTutorialNumber() const { return overlay ? overlay->getTutorialNumber() : 0; }

void TutorialScene::onNext(GameTutorialLayer*, int step) {
  // Uses the step number the overlay reports rather than asking it for the current one.
  if (const Script::Step* row = Script::step(step)) run(row->begin);
}

void TutorialScene::actionTutorialEnd() {
  if (const Script::Step* step = Script::step(getTutorialNumber())) run(step->end);
}

void TutorialScene::run(const Script::Calls& calls) {
  // A call can move the overlay to the next step; the rest of the list belongs to this one.
  const Script::Step* own = Script::step(getTutorialNumber());
  // A call may re-enter run, for example when a forced turn runs the step's turn calls; that inner
  // list finishes before this loop goes on.
  for (const Script::Call& call : calls) {
    switch (call.op) {
      case Script::Op::PiecesOff:
        board->setPuzzlePieceAllDisable();
        break;
      case Script::Op::PieceOn:
        board->setPuzzlePieceTouchEnable(call.a, call.b, call.c);
        break;
      case Script::Op::ColumnOn:
        // Opens the whole column; -1 leaves each piece's swipe mask as it is.
        for (int row = 0; row < kPuzzleRows; ++row) board->setPuzzlePieceTouchEnable(call.a, row, -1);
        break;
      case Script::Op::ItemsOff:
        hud->onItemTouchEnable(false);
        // The tab and the item buttons have separate locks. TabOn and ItemOn each lift one of
        // them, while ItemsOff sets both.
        hud->onSubItemTouchEnable(TGameHudLayer::kScriptNone);
        break;
      case Script::Op::TabOn:
        hud->onItemTouchEnable(true);
        break;
      case Script::Op::ItemOn:
        hud->onSubItemTouchEnable(call.a);
        break;
      case Script::Op::NextOn:
        overlay->onNextOn();
        break;
      case Script::Op::NextTutorial:
        overlay->onNextTutorial();
        break;
      case Script::Op::Advance:
        overlay->onNextOn();
        overlay->onNextTutorial();
        break;
      case Script::Op::ShowText:
        overlay->setVisibleText(true);
        break;
      case Script::Op::ForcedTurns:
        forcedTurns(call.a, call.b == 1);
        break;
      case Script::Op::ChangePuzzle:
        board->changePuzzle();
        break;
      case Script::Op::Boss:
        field->setBossMonster();
        break;
      case Script::Op::End:
        // In a list of Advance then End, this runs the end calls of the step that was current when
        // the list began. An end list must not hold End while its own step is still current, or
        // run would call itself without stopping.
        if (own) run(own->end);
        break;
    }
  }
}

void TutorialScene::forcedTurns(int n, bool thenNext) {
  if (n <= 0) return;
  // Happens inside the caller's list, so the step's turn calls run before the remaining calls of
  // that list. With n = 3 and thenNext, turns fall at 0, 0.4 and 0.8 s and the next button comes
  // at 1.2 s.
  onTurnUp();
  std::vector<eng::Action*> rest;
  for (int i = 1; i < n; ++i) {
    rest.push_back(eng::DelayTime::create(kForcedTurnGap));
    rest.push_back(eng::CallFunc::create([this] { onTurnUp(); }));
  }
  // Spaces the next button from the last turn, and keeps the sequence from being empty when n is
  // 1.
  rest.push_back(eng::DelayTime::create(kForcedTurnGap));
  if (thenNext) rest.push_back(eng::CallFunc::create([this] { overlay->onNextOn(); }));
  runAction(eng::Sequence::create(rest));
}

void TutorialScene::handOver(void (TutorialScene::*then)()) {
  // Locked at once, so the tab just opened cannot be tapped again during the wait.
  hud->onItemTouchEnable(false);
  overlay->stopFinger();
  overlay->setCover2(eng::Rect(-1, -1, 0, 0));
  runAction(eng::Sequence::create(eng::DelayTime::create(kHandOver),
                                  eng::CallFunc::create([this, then] { (this->*then)(); })));
}

void TutorialScene::showItem(float holeX, int item) {
  overlay->setCover2(eng::Rect(holeX, kItemHoleY, kItemHoleWidth, kItemHoleHeight));
  hud->onSubItemTouchEnable(item);
}

void TutorialScene::actionTutorialEnd28_1() { handOver(&TutorialScene::actionTutorialStart28_1); }

void TutorialScene::actionTutorialStart28_1() { showItem(kWindHoleX, TGameHudLayer::kScriptWind); }

void TutorialScene::actionTutorialEnd30_1() { handOver(&TutorialScene::actionTutorialStart30_1); }

void TutorialScene::actionTutorialStart30_1() { showItem(kRouletteHoleX, TGameHudLayer::kScriptRoulette); }

void TutorialScene::actionTutorialEnd30_2() {
  overlay->setCover(eng::Rect(0, -1, 0, 0));
  overlay->setVisibleText(false);
  runAction(
      eng::Sequence::create(std::vector<eng::Action*>{eng::CallFunc::create([this] { actionTutorialStart30_2(); })}));
}
