/*
 * Moves through the battle tutorial by a step number and plays the matching script row in two
 * phases, a start and, after the row's delay, a settling. onStart enters at step 0 without telling
 * the delegate; from then on onNext advances the number, runs the start and notifies the delegate.
 * A file-level pointer gives other code access to the overlay initialised last. The game mode
 * saved by onStart is put back when a row with the reward flag settles.
 */
#include "Tutorial/GameTutorialLayer.h"

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/ManagerGameServer.h"
#include "Scene/LoadingScene.h"
#include "Tutorial/BattleTutorialScript.h"
#include "Tutorial/GameTutorialLayerDelegate.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/TutorialTextView.h"
#include "eng/actions/actions.h"
#include "eng/director.h"
#include "eng/ptr.h"
#include "eng/reset_hooks.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/text.h"

namespace {
// Holds no ownership: init sets it and the destructor clears it.
GameTutorialLayer* s_tutorialLayer = nullptr;
// An overlay made by sharedGameTutorialLayer() for want of one: held here, dropped by the kit.
eng::Ptr<GameTutorialLayer> s_madeForWant;

using Script = BattleTutorialScript;

// The world map's option that runs the second half of the stage map tutorial.
constexpr int kMapTutorialSecondHalf = 7;
}  // namespace

GameTutorialLayer* GameTutorialLayer::create() { return eng::createObject<GameTutorialLayer>(); }

GameTutorialLayer* GameTutorialLayer::sharedGameTutorialLayer() {
  if (!s_tutorialLayer) {
    // The assignment only keeps the new overlay alive. The value returned below is the pointer
    // that init sets, so it stays null if init fails.
    s_madeForWant = create();
    eng::registerResetHookOnce(&s_madeForWant, [] { s_madeForWant = nullptr; });
  }
  return s_tutorialLayer;
}

GameTutorialLayer::GameTutorialLayer() : tutorialNumber(0), delegate(nullptr), gameModeBefore(0) {}

GameTutorialLayer::~GameTutorialLayer() {
  unscheduleUpdate();
  // The comparison keeps an older overlay that dies late from clearing the pointer to a newer one.
  if (s_tutorialLayer == this) s_tutorialLayer = nullptr;
}

bool GameTutorialLayer::init() {
  if (!TutorialOverlay::init()) return false;
  s_tutorialLayer = this;
  delegate = nullptr;
  return true;
}

// ---- Steps -------------------------------------------------------------------------------------

void GameTutorialLayer::onStart() {
  tutorialNumber = 0;
  UserData* user = UserData::getInstance();
  // Read before the mode is overwritten. Calling onStart again before the reward step would save
  // the tutorial's own mode 1 as the player's.
  gameModeBefore = user->getgamemode();
  user->setgamemode(1);
  actionTutorial();
}

void GameTutorialLayer::onNext(eng::Object*) {
  setCover(eng::Rect(0, -1, 0, 0));
  nextButton->setVisible(false);
  ++tutorialNumber;
  // After step 37 the number is 38, which has no row, so the scene is replaced and the delegate is
  // not told.
  if (tutorialNumber > kLastStep) {
    eng::Director::instance().replaceScene(LoadingScene::scene(LoadingScene::kTargetMap, kMapTutorialSecondHalf, 0));
    return;
  }
  actionTutorial();
  // Comes after actionTutorial, which hides the next button: the begin calls of rows 15 and 30
  // lead to showing it, and the reverse order would hide it again.
  if (delegate) delegate->onNext(this, tutorialNumber);
}

void GameTutorialLayer::onNextOn() {
  setCover(eng::Rect(-1, 0, 0, 0));
  nextButton->setVisible(true);
}

void GameTutorialLayer::stopFinger() {
  // Stopped before hiding, so that a drag still under way does not run on into the next step.
  finger->stopAllActions();
  finger->setVisible(false);
  setCover(eng::Rect(-1, 0, 0, 0));
}

void GameTutorialLayer::setCover(const eng::Rect& rect) {
  // x is tested first, so (-1, -1) takes the fullCover path, while (0, -1) reaches hideCover.
  if (rect.origin.x < 0)
    fullCover(false);
  else if (rect.origin.y < 0)
    hideCover();
  else
    placeCover(rect, kBoardBand);
}

// There is no test of y here: only a negative x hides the panels.
void GameTutorialLayer::setCover2(const eng::Rect& rect) {
  if (rect.origin.x < 0)
    fullCover(false);
  else
    placeCover(rect, kLowerBand);
}

namespace {
void showText(GameTutorialLayer* layer, Script::Text text) {
  if (text != Script::Text::Keep) layer->setVisibleText(text == Script::Text::On);
}
// Band None matches neither test, so the cover stays as the previous call left it.
void cover(GameTutorialLayer* layer, const Script::Cover& c) {
  if (c.band == Script::Band::Board) layer->setCover(c.hole);
  if (c.band == Script::Band::Lower) layer->setCover2(c.hole);
}
}  // namespace

void GameTutorialLayer::actionTutorial() {
  // Must precede the row's cover, because stopFinger resets the cover as well.
  stopFinger();
  const Script::Step* step = Script::step(tutorialNumber);
  if (!step) return;
  const Script::Start& s = step->start;
  nextButton->setVisible(false);
  cover(this, s.cover);
  showText(this, s.text);
  if (s.caption > 0) textView->setTextNum(s.caption);
  if (s.textY > 0) placeText(s.textY);
  // Runs on the caption box beside the step's own delay. In step 18 the box returns after 2.4 s
  // and the step settles at 2.8 s, so the caption is up 0.4 s before the next button.
  if (s.textAgain > 0)
    textView->runAction(eng::Sequence::create(eng::DelayTime::create(s.textAgain), eng::Show::create()));
  // The callback looks up tutorialNumber when it fires, so the step has to be still current when
  // its delay ends.
  eng::FiniteTimeAction* settle = eng::CallFunc::create([this] { actionTutorialEnd(); });
  if (s.delay > 0)
    runAction(eng::Sequence::create(eng::DelayTime::create(s.delay), settle));
  else
    runAction(eng::Sequence::create(std::vector<eng::Action*>{settle}));
}

void GameTutorialLayer::actionTutorialEnd() {
  const Script::Step* step = Script::step(tutorialNumber);
  if (!step) return;
  const Script::Settle& s = step->settle;
  cover(this, s.cover);
  // The caption is changed before the box is shown, so a box that was hidden appears with the new
  // text.
  if (s.caption > 0) textView->setTextNum(s.caption);
  showText(this, s.text);
  if (s.finger.gesture == Script::Gesture::Drag) dragFinger(s.finger.from, s.finger.to);
  if (s.finger.gesture == Script::Gesture::Tap) tapFinger(s.finger.from, s.finger.delay);
  // The reward precedes the button, so it is granted before the player is offered the way out.
  if (s.reward) giveReward();
  if (s.next) nextButton->setVisible(true);
}

// ---- Finger ------------------------------------------------------------------------------------

void GameTutorialLayer::dragFinger(eng::Vec2 from, eng::Vec2 to) {
  finger->setPosition(from);
  finger->setVisible(true);
  // MoveTo starts from the current position, hence the placement above. The move of 0 s jumps back
  // between the two passes: in step 2 the finger rises from y 41 to 126, returns at once, rises
  // again and hides.
  finger->runAction(eng::Sequence::create(eng::MoveTo::create(1, to), eng::MoveTo::create(0, from),
                                          eng::MoveTo::create(1, to), eng::Hide::create()));
}

void GameTutorialLayer::tapFinger(eng::Vec2 at, float delay) {
  // The finger rocks about its top-right corner from the first tap on.
  finger->setAnchorPoint(eng::Vec2(1, 1));
  rockFinger(at, delay);
}

// ---- Reward ------------------------------------------------------------------------------------

void GameTutorialLayer::giveReward() {
  UserData* user = UserData::getInstance();
  // The flag limits the gift to one per player. The counts are raised locally without waiting for
  // the server's answer.
  if (!user->getisTutorialItem()) {
    requestTutorialItem();
    user->setitem1(user->getitem1() + 1);
    user->setitem2(user->getitem2() + 1);
    user->setitem3(user->getitem3() + 1);
    user->setitem4(user->getitem4() + 1);
    user->setitem5(user->getitem5() + 1);
    user->setisTutorialItem(true);
  }
  // A replay leaves the player in the mode they had chosen.
  user->setgamemode(gameModeBefore);
}

void GameTutorialLayer::requestTutorialItem() {
  ManagerGameServer* server = ManagerGameServer::sharedManager();
  eng::Text* userId = UserData::getInstance()->getUserID();
  // The fields are set on the shared manager first, since the request call itself carries only its
  // number. A missing user ID is sent as empty text.
  server->setClientDataWithID("kakao_id", userId ? userId->c_str() : "");
  server->setClientDataWithID("tutorial_type", "item");
  server->requestSeverWithID(kRequestTutorial, nullptr);
}

void GameTutorialLayer::onEnd() {
  setVisible(false);
  // Removal from the parent may drop the last reference; this one keeps the object alive until the
  // method ends.
  eng::Ptr<GameTutorialLayer> keep(this);
  removeFromParent(true);
  DataGameSetup::sharedDataGameSetup()->setSTAGE_TUTORIAL(true);
  eng::Director::instance().replaceScene(LoadingScene::scene(LoadingScene::kTargetMap, 0, 0));
}
