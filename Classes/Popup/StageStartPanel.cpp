/*
 * Shows what a stage asks for and what the player has reached on it, and carries the food choice
 * into the battle. After create, setStage must fill the panel, since init leaves the stars hidden
 * and the score empty. A food tap goes through onFoodTapped, which takes the choice back when no
 * food is held. When the battle starts, applyStart reads the toggle and writes the result to the
 * shared game setup and user data.
 */
#include "Popup/StageStartPanel.h"

#include <string>
#include <utility>

#include "Data/DataGameSetup.h"
#include "Data/DataStage.h"
#include "Data/TableLookup.h"
#include "Data/UserData.h"
#include "Popup/PopupKit.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/SpriteToggle.h"
#include "UI/UiSound.h"
#include "UI/WarningPopup.h"
#include "Utils/NumberText.h"
#include "eng/bitmap_label.h"
#include "eng/menu.h"
#include "eng/sprite.h"

namespace {

constexpr int kNoFoodText = 51;
// Paired by index with kStarFrames, left to right; the middle star sits 16 points higher.
const eng::Vec2 kStarCorners[3] = {{180, 687}, {272, 703}, {366, 687}};
const char* const kStarFrames[3] = {"ui_stage_box_004.png", "ui_stage_box_005.png", "ui_stage_box_006.png"};

}  // namespace

StageStartPanel* StageStartPanel::create(const Settings& settings, MenuHandler onStart, MenuHandler onFood) {
  auto* panel = new StageStartPanel();
  if (!panel->init(settings, std::move(onStart), std::move(onFood))) {
    // A failed panel is not yet autoreleased, so it has to be deleted here.
    delete panel;
    return nullptr;
  }
  panel->autorelease();
  return panel;
}

StageStartPanel::StageStartPanel() : stageLabel(nullptr), stars{}, scoreLabel(nullptr), foodToggle(nullptr) {}

StageStartPanel::~StageStartPanel() = default;

bool StageStartPanel::init(const Settings& settings, MenuHandler onStart, MenuHandler onFood) {
  if (!eng::Layer::init()) return false;
  addChild(PopupKit::frameAt("ui_stage_box_001.png", {48, 336}));
  eng::Sprite* captions = PopupKit::frameAt("ui_stage_text_001.png", {48, 336});
  eng::Sprite* innerBox = PopupKit::frameAt("ui_stage_box_003.png", {134, 621});
  // Both frames are always added; the setting only swaps their order, and the later one lies on
  // top where they overlap.
  addChild(settings.captionsOverInnerBox ? innerBox : captions);
  addChild(settings.captionsOverInnerBox ? captions : innerBox);

  stageLabel = PopupKit::bitmapLabel("0", "fonts/font_stage_003.fnt", eng::TextHAlignment::Left, {0.5f, 0.5f},
                                     {379, settings.stageLabelY});
  PopupKit::add(this, stageLabel);
  for (int i = 0; i < 3; ++i) {
    stars[i] = PopupKit::frameAt(kStarFrames[i], kStarCorners[i]);
    stars[i]->setVisible(false);
    addChild(stars[i]);
  }
  scoreLabel = PopupKit::label("", settings.scoreFontSize, {95, 30}, eng::TextHAlignment::Center,
                               eng::TextVAlignment::Center, eng::Color4B(255, 255, 255, 255), {0, 0}, {282, 635});
  addChild(scoreLabel);

  foodToggle = SpriteToggle::create();
  foodToggle->setImage("ui_button_booster_002.png", "ui_button_booster_001.png");
  foodToggle->addTarget(std::move(onFood));
  foodToggle->setIsToggled(false);
  foodToggle->setAnchorPoint({0, 0});
  foodToggle->setPosition({258, 480});
  addChild(foodToggle);

  MyMenuItemSprite* start =
      PopupKit::button("ui_button_battle_001.png", "ui_button_battle_002.png", {227, 403}, std::move(onStart));
  eng::Menu* menu = eng::Menu::create({start});
  menu->setPosition({0, 0});
  addChild(menu);
  return true;
}

// One class 4 monster with 100 HP counts as 70; 70 x 1.7 = 119 and 119 x 20.8 = 2475.2, so the
// score is 2475.
std::int32_t StageStartPanel::threeStarScore(int stage) {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  eng::ObjectArray* rows = setup->getStageInfo(stage);
  float sum = 0;
  // The rows pointer may be null; the loop then does not run and the score is 0.
  for (std::size_t i = 0; rows && i < rows->count(); ++i) {
    const DataStage* row = rows->atAs<DataStage>(i);
    if (!row) continue;
    // Monster numbers start at 1, table rows at 0.
    const Json::Value& monster = TableLookup::row(setup->enemyData, row->monsterNo - 1);
    const int hp = TableLookup::intOf(monster, "DATAENEMY_HP");
    // Each product and sum rounded to single precision as it is made.
    volatile float counted =
        TableLookup::intOf(monster, "DATAENEMY_CLASS") == 4 ? static_cast<float>(hp) * 0.7f : static_cast<float>(hp);
    sum = sum + counted;
  }
  volatile float scaled = sum * 1.7f;
  volatile float score = scaled * 20.8f;
  return NumberText::truncate(score);
}

void StageStartPanel::setStage(int stage) {
  scoreLabel->setText(PopupKit::grouped(threeStarScore(stage)));
  PopupKit::setText(stageLabel, std::to_string(stage));
  // Clears the choice made for the stage shown before.
  foodToggle->setIsToggled(false);
  // Grades are stored from index 0, so stage 1 reads entry 0.
  const int grade = UserData::getInstance()->getStageGrade(stage - 1);
  // Grade 2 lights the left and middle stars. A grade outside 1 to 3 lights none, so a 4 does not
  // count as three.
  for (int i = 0; i < 3; ++i) stars[i]->setVisible(grade >= 1 && grade <= 3 && i < grade);
}

void StageStartPanel::onFoodTapped(WarningPopup* dialog) {
  UiSound::playButton();
  // With food in stock the toggle simply keeps the state the tap gave it.
  if (UserData::getInstance()->getitem5() >= 1) return;
  foodToggle->setIsToggled(false);
  dialog->setText(DataGameSetup::sharedDataGameSetup()->getString(kNoFoodText).c_str());
  dialog->setShow(true, true);
}

void StageStartPanel::applyStart(int stage) {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  UserData* user = UserData::getInstance();
  if (foodToggle->getIsToggled()) {
    // The count is not checked here; this relies on onFoodTapped having refused the toggle at
    // zero. The toggle stays on afterwards, so a second call would spend a second item.
    user->setitem5(user->getitem5() - 1);
    setup->setIS_SET_ITEM_FOOD(true);
  } else {
    // Written explicitly, so a food choice from an earlier battle does not carry over.
    setup->setIS_SET_ITEM_FOOD(false);
  }
  setup->setSTAGE_NUMBER(stage);
}
