/*
 * Builds the clear, fail and start views once in init and then only switches their visibility, so
 * one popup carries the player from the result to a retry, the next stage or the map. Stage, score
 * and outcome must be stored through the setters before setShow(true), which refreshes the record
 * box and fills the view that the outcome selects. A clear also writes its rewards to UserData
 * there, with paid as the guard against a repeat. A start runs through onGameStart, actionHeart
 * and actionHeartEnd, and starting blocks further taps on the way. Exits to the map go through
 * leaveForMap.
 */
#include "Popup/GameEndPopup.h"

#include <cmath>
#include <string>

#include "Battle/GameScene.h"
#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/ManagerHeart.h"
#include "Popup/HeartAnimation.h"
#include "Popup/LevelUpPopup.h"
#include "Popup/PopupKit.h"
#include "Popup/StageStartPanel.h"
#include "Scene/LoadingScene.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/RecordView.h"
#include "UI/SpriteToggle.h"
#include "UI/UiSound.h"
#include "UI/WarningPopup.h"
#include "Utils/NumberText.h"
#include "eng/bitmap_label.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/menu.h"
#include "eng/sprite.h"

namespace {

// The next button is disabled on this stage, so a tap cannot make onNextGame count past 160.
constexpr int kLastStage = 160;
// Star i is shown when i is below the grade, so the table order is the order in which stars
// appear: grade 2 shows those at (180, 687) and (272, 703).
const eng::Vec2 kStarCorners[3] = {{180, 687}, {272, 703}, {366, 687}};
const char* const kStarFrames[3] = {"ui_stage_box_004.png", "ui_stage_box_005.png", "ui_stage_box_006.png"};
const eng::Color4B kWhite(255, 255, 255, 255);
const eng::Color4B kFoodYellow(255, 245, 0, 255);

// One of the clear view's three result rows.
eng::TextLabel* resultLabel(float y) {
  // The rows differ only in y; their text stays empty until setSucessObject fills it.
  return PopupKit::label("", 31, {128, 33}, eng::TextHAlignment::Center, eng::TextVAlignment::Center, kWhite, {0, 0},
                         {291, y});
}

eng::BitmapLabel* stageLabel() {
  return PopupKit::bitmapLabel("0", "fonts/font_stage_003.fnt", eng::TextHAlignment::Left, {0.5f, 0.5f}, {379, 823});
}

}  // namespace

GameEndPopup* GameEndPopup::create() { return eng::createObject<GameEndPopup>(); }

GameEndPopup::GameEndPopup()
    : stageNumber(0),
      gameScore(0),
      success(false),
      showCount(0),
      paid(false),
      starting(false),
      levelUpPopup(nullptr),
      messageDialog(nullptr),
      closeButton(nullptr),
      closeMenu(nullptr),
      sucessView(nullptr),
      sucessCaption(nullptr),
      sucessStageLabel(nullptr),
      sucessStars{},
      scoreLabel(nullptr),
      expLabel(nullptr),
      coinLabel(nullptr),
      nextButton(nullptr),
      failView(nullptr),
      failStageLabel(nullptr),
      stageView(nullptr),
      recordLayer(nullptr),
      recordView(nullptr) {}

GameEndPopup::~GameEndPopup() = default;

bool GameEndPopup::init() {
  if (!LayerPopup::init()) return false;
  shown = false;
  gameScore = 0;
  success = false;
  sucessView = eng::Layer::create();
  failView = eng::Layer::create();
  recordLayer = eng::Layer::create();
  closeButton =
      PopupKit::button("ui_button_close_001.png", "ui_button_close_002.png", {535, 842}, this, &GameEndPopup::onClose);
  closeMenu = eng::Menu::create({closeButton});
  closeMenu->setPosition({0, 0});
  // Has to run before stageView is added below, because this call creates it. The clear and fail
  // layers already exist, so they can be added empty and filled afterwards.
  createStageObject();
  contentLayer->addChild(sucessView, 0);
  contentLayer->addChild(failView, 0);
  contentLayer->addChild(stageView, 0);
  // The record box hangs on the popup itself, not on contentLayer, and is shown and hidden through
  // its own setShow calls.
  addChild(recordLayer, 0);
  // At z 1 the close button stays above whichever of the three views at z 0 is visible.
  contentLayer->addChild(closeMenu, 1);
  createSucessObject();
  createFailObject();
  createRecordObject();

  levelUpPopup = LevelUpPopup::create();
  levelUpPopup->setVisible(false);
  addChild(levelUpPopup, 1);
  messageDialog = WarningPopup::create();
  messageDialog->setDelegate(this);
  messageDialog->setVisible(false);
  addChild(messageDialog, 1);
  setVisible(false);
  return true;
}

void GameEndPopup::update(float) {}

// In this and the next two setters only a changed value clears paid. Storing the same stage, score
// and outcome again therefore keeps the result paid, while a difference in one of them lets the
// next clear pay.
void GameEndPopup::setStageNumber(int stage) {
  if (stage != stageNumber) paid = false;
  stageNumber = stage;
}

void GameEndPopup::setGameScore(long score) {
  if (score != gameScore) paid = false;
  gameScore = score;
}

void GameEndPopup::setSucess(bool win) {
  if (win != success) paid = false;
  success = win;
}

// Hiding returns before the counter and setObject, so the views are refilled, and rewards paid,
// only on the way in.
void GameEndPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  if (!show) return;
  ++showCount;
  eng::log("GameEndPopup::setShow stage %d score %ld %s", stageNumber, gameScore, success ? "clear" : "fail");
  setObject();
}

// The record box is set up before setSucessObject writes the new score and clear to UserData;
// swapping the two would let the box be filled after the save.
void GameEndPopup::setObject() {
  setRecordObject();
  if (success)
    setSucessObject();
  else
    setFailObject();
}

// Experience is truncated before the food bonus and again after it. A score of 12000 gives 42
// coins (42.8 cut) and 109 experience (109.5 cut); with food, 109 * 1.5 = 163.5 becomes 163, where
// multiplying first would give 164.
GameEndPopup::Rewards GameEndPopup::rewardsFor(std::int32_t score, bool food) {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  Rewards r{};
  // The exponent is the float 0.4 widened to double, about 0.400000006, so a score of 100000 lands
  // just above 100 and truncates to 100 coins.
  r.coins = NumberText::truncate(std::pow(static_cast<double>(score), static_cast<double>(0.4f)));
  // The highest threshold is tested first, and a score below both still earns 1, so a clear never
  // shows zero stars.
  r.grade = score >= setup->getACHIEVE3_SCORE() ? 3 : score >= setup->getACHIEVE2_SCORE() ? 2 : 1;
  r.experience = NumberText::truncate(std::pow(static_cast<double>(score), 0.5));
  if (food) r.experience = NumberText::truncate(static_cast<float>(r.experience * 1.5));
  return r;
}

// Fills the clear view on each call, then pays once. The view is drawn before the paid check, so
// reopening the same result still shows its full figures.
void GameEndPopup::setSucessObject() {
  sucessView->setVisible(true);
  failView->setVisible(false);
  stageView->setVisible(false);
  const bool food = DataGameSetup::sharedDataGameSetup()->getIS_SET_ITEM_FOOD();
  // One 32-bit copy of the score feeds the label, the rewards and the saved value, which keeps the
  // three in agreement.
  const std::int32_t score = static_cast<std::int32_t>(gameScore);
  const Rewards r = rewardsFor(score, food);

  nextButton->setEnabled(stageNumber != kLastStage);
  PopupKit::setText(sucessStageLabel, std::to_string(stageNumber));
  scoreLabel->setText(PopupKit::grouped(score));
  coinLabel->setText(PopupKit::grouped(r.coins));
  for (int i = 0; i < 3; ++i) sucessStars[i]->setVisible(i < r.grade);
  sucessCaption->setSpriteFrame(food ? "ui_stage_text_005.png" : "ui_stage_text_002.png");
  expLabel->setTextColor(food ? kFoodYellow : kWhite);
  expLabel->setText(PopupKit::grouped(r.experience));

  // A second showing of the same result pays nothing.
  if (paid) return;
  paid = true;
  UserData* user = UserData::getInstance();
  // Progress and need are read before the experience is added below, because the level-up test
  // compares the old progress plus the reward with the old need.
  const int gathered = user->getRemainExp();
  const int need = user->getNextExp();
  // Stages count from 1 but their UserData records from 0, so stage 1 is stored at index 0.
  const int index = stageNumber - 1;
  user->setLastStage(index);
  user->setStageClear(index, true);
  user->setStageScore(index, score);
  user->setStageGrade(index, r.grade);
  user->setCurrentExp(user->getCurrentExp() + r.experience);
  user->setcoin(user->getcoin() + r.coins);
  ManagerHeart::sharedManagerHeart()->addHeart(1);
  // The sum is made in 64 bits so that it cannot overflow an int. With 80 gathered and 100 needed,
  // a reward of 21 opens the level-up popup and a reward of 20 does not.
  if (static_cast<long long>(gathered) + r.experience > need) {
    levelUpPopup->setLevel(user->getlevel());
    levelUpPopup->setShow(true);
  }
}

// A loss only changes what is displayed; nothing is written to UserData and paid is left alone.
void GameEndPopup::setFailObject() {
  failView->setVisible(true);
  sucessView->setVisible(false);
  stageView->setVisible(false);
  PopupKit::setText(failStageLabel, std::to_string(stageNumber));
}

// Works from the current stageNumber, so onNextGame has to advance it before calling this.
void GameEndPopup::setStageObject() {
  stageView->setStage(stageNumber);
  sucessView->setVisible(false);
  failView->setVisible(false);
  stageView->setVisible(true);
}

void GameEndPopup::setRecordObject() {
  recordView->setSatgeNo(stageNumber, gameScore);
  recordView->setShow(true);
}

void GameEndPopup::createSucessObject() {
  sucessView->addChild(PopupKit::frameAt("ui_stage_box_001.png", {48, 336}));
  sucessCaption = PopupKit::frameAt("ui_stage_text_002.png", {48, 336});
  sucessView->addChild(sucessCaption);
  sucessView->addChild(PopupKit::frameAt("ui_stage_box_003.png", {134, 621}));
  sucessStageLabel = stageLabel();
  PopupKit::add(sucessView, sucessStageLabel);
  for (int i = 0; i < 3; ++i) {
    sucessStars[i] = PopupKit::frameAt(kStarFrames[i], kStarCorners[i]);
    // Hidden until setSucessObject knows the grade.
    sucessStars[i]->setVisible(false);
    sucessView->addChild(sucessStars[i]);
  }
  scoreLabel = resultLabel(594);
  expLabel = resultLabel(541);
  coinLabel = resultLabel(488);
  sucessView->addChild(scoreLabel);
  sucessView->addChild(expLabel);
  sucessView->addChild(coinLabel);
  MyMenuItemSprite* retry = PopupKit::button("ui_button_battle_005.png", "ui_button_battle_006.png", {131, 403}, this,
                                             &GameEndPopup::onRetry);
  nextButton = PopupKit::button("ui_button_battle_003.png", "ui_button_battle_004.png", {343, 403}, this,
                                &GameEndPopup::onNextGame, "ui_button_battle_004.png");
  eng::Menu* menu = eng::Menu::create({retry, nextButton});
  menu->setPosition({0, 0});
  sucessView->addChild(menu);
}

void GameEndPopup::createFailObject() {
  failView->addChild(PopupKit::frameAt("ui_stage_box_001.png", {48, 336}));
  failView->addChild(PopupKit::frameAt("ui_stage_text_003.png", {48, 336}));
  failView->addChild(PopupKit::frameAt("ui_battle_image_001.png", {161, 481}));
  failStageLabel = stageLabel();
  PopupKit::add(failView, failStageLabel);
  MyMenuItemSprite* retry = PopupKit::button("ui_button_battle_005.png", "ui_button_battle_006.png", {227, 403}, this,
                                             &GameEndPopup::onRetry);
  eng::Menu* menu = eng::Menu::create({retry});
  menu->setPosition({0, 0});
  failView->addChild(menu);
}

// The panel owns the start and food controls, but their taps come back here to onGameStart and
// onItem.
void GameEndPopup::createStageObject() {
  stageView = StageStartPanel::create(StageStartPanel::kEndSettings, bindMenuHandler(this, &GameEndPopup::onGameStart),
                                      bindMenuHandler(this, &GameEndPopup::onItem));
}

void GameEndPopup::createRecordObject() {
  recordView = RecordView::create();
  recordLayer->addChild(recordView);
}

// A null sender means a call from code: it skips both the starting guard and the click sound.
void GameEndPopup::onClose(eng::Object* sender) {
  if (sender) {
    if (starting) return;
    UiSound::playButton();
  }
  leaveForMap(4, 0);
}

// Does not restart the battle itself; it swaps the result for the start panel, and the battle
// begins only from onGameStart.
void GameEndPopup::onRetry(eng::Object*) {
  UiSound::playButton();
  setStageObject();
  setRecordObject();
}

// The clear test looks at the new stage. After stage 7, stageNumber becomes 8 and index 7 is
// checked: if stage 8 is not yet cleared the map opens with option 5 and value 8, otherwise its
// start panel opens here.
void GameEndPopup::onNextGame(eng::Object*) {
  UiSound::playButton();
  ++stageNumber;
  if (!UserData::getInstance()->getStageClear(stageNumber - 1)) {
    leaveForMap(5, stageNumber);
    return;
  }
  setStageObject();
  setRecordObject();
}

void GameEndPopup::onGameStart(eng::Object*) {
  // Tested before the sound, so repeated taps during the animation are silent and cannot spend a
  // second heart.
  if (starting) return;
  UiSound::playButton();
  // Checked before the animation so that it never plays without a heart; actionHeartEnd checks
  // again because the count may change while it runs.
  if (UserData::getInstance()->getheart() < 1) {
    leaveForMap(8, 0);
    return;
  }
  actionHeart();
}

void GameEndPopup::onItem(eng::Object*) { stageView->onFoodTapped(messageDialog); }

void GameEndPopup::actionHeart() {
  // Set before the animation begins, which closes the gap for a second tap; the food toggle is
  // locked with it so the choice stays fixed until the start is applied.
  starting = true;
  stageView->getFoodToggle()->setIsEnabled(false);
  // The callback captures this without owning it, and the heart runs as a child of this popup's
  // contentLayer.
  HeartAnimation::play(contentLayer, [this] { actionHeartEnd(); });
}

void GameEndPopup::actionHeartEnd() {
  // Either way the battle leaves with this popup: its controls stay blocked.
  if (UserData::getInstance()->getheart() < 1) {
    leaveForMap(8, 0);
    return;
  }
  ManagerHeart::sharedManagerHeart()->subHeart();
  recordView->setShow(false);
  setShow(false);
  // Must come before restartGame, while the start panel still exists to apply its settings for the
  // stage.
  stageView->applyStart(stageNumber);
  // Rebuilds the battle's layers, this popup among them: nothing touches it after this call.
  GameScene::sharedScene()->restartGame();
}

// Option and value are handed on to the map through the loading scene. The callers here pass 4 and
// 0 on close, 5 and the stage number for an uncleared next stage, and 8 and 0 when no heart is
// left.
void GameEndPopup::leaveForMap(int option, int value) {
  recordView->setShow(false);
  setShow(false);
  eng::Director::instance().replaceScene(LoadingScene::scene(LoadingScene::kTargetMap, option, value));
}
