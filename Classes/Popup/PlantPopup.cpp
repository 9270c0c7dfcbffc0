/*
 * Draws the farm's three pots from the state in ManagerPlant and turns taps into changes of that
 * state. A tap opens a child popup or dialog, or sends a server request; the answer comes back
 * through onPopupNextAction, onShowPopup or reciveGameServer, which change the model and redraw.
 * Popups and dialogs carry the pot as a tag from 1 to 3, while the model and the arrays here count
 * from 0. A harvest is stored as a claim before its pot is emptied, and is credited when the
 * reward popup closes.
 */
#include "Popup/PlantPopup.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "Data/DataGameSetup.h"
#include "Data/DeviceDate.h"
#include "Data/UserData.h"
#include "Network/ManagerGameServer.h"
#include "Network/ManagerHeart.h"
#include "Network/ManagerPlant.h"
#include "Popup/PlantGetPopup.h"
#include "Popup/PlantPotPopup.h"
#include "Popup/PlantSeedPopup.h"
#include "Popup/PopupKit.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "UI/WarningPopup.h"
#include "eng/actions/actions.h"
#include "eng/bitmap_label.h"
#include "eng/key_value_store.h"
#include "eng/log.h"
#include "eng/menu.h"
#include "eng/object_array.h"
#include "eng/sprite.h"
#include "eng/text.h"

namespace {

// Request numbers: reciveGameServer tells the answers apart by them.
constexpr int kBuyItem = 21;
constexpr int kHarvest = 24;
constexpr int kPlantState = 29;
constexpr int kClean = 30;
constexpr int kNoCoinsText = 39;
constexpr int kBuyPot2Text = 67;
constexpr int kBuyPot3Text = 68;
constexpr int kMaxLevelText = 70;
// Tags of the endless bobbing actions, by which a redraw sees that the right one is already
// running.
constexpr int kRipeTag = 1;
constexpr int kWitheredTag = 2;
constexpr float kBobSeconds = 0.8f;
constexpr float kBobDepth = 20;

// Lower-left corners of pots 1-3.
const eng::Vec2 kPotCorners[] = {{125, 319}, {272, 319}, {422, 319}};
// The four action buttons and the timer panel of a pot share this corner; setPlantState shows one
// of the five for each state.
const eng::Vec2 kActionCorners[] = {{101, 220}, {259, 220}, {414, 220}};
const eng::Vec2 kShineCorners[] = {{62, 377}, {209, 377}, {359, 377}};
const eng::Vec2 kPlantCorners[] = {{101, 373}, {248, 373}, {398, 373}};
const eng::Vec2 kMarkCorners[] = {{163, 336}, {310, 336}, {460, 336}};
const eng::Vec2 kTimerCentres[] = {{168, 240}, {322, 240}, {479, 240}};
const eng::Vec2 kBackgroundCorner(35, 131);

struct Reward {
  const char* itemId;
  int value;
};
// "item_id" and "item_value" of harvest rewards 1-10.
constexpr Reward kRewards[] = {{"id_heart", 1},  {"id_heart", 3},  {"id_item_1", 1}, {"id_item_1", 3},
                               {"id_item_2", 1}, {"id_item_2", 3}, {"id_item_3", 1}, {"id_item_3", 3},
                               {"id_item_4", 1}, {"id_item_5", 1}};
// Must equal the length of kRewards, since rewardKind guards the indexing with it.
constexpr int kRewardKinds = 10;

// Kinds count from 1, so a valid kind is looked up at kind - 1; 0 means no reward.
bool rewardKind(int kind) { return kind >= 1 && kind <= kRewardKinds; }

std::string string(int n) { return DataGameSetup::sharedDataGameSetup()->getString(n); }

eng::Sprite* frame(const char* name) { return eng::Sprite::createWithSpriteFrameName(name); }

std::string potText(int pot) { return std::to_string(pot); }

// The pointer belongs to the string in the user data, so it is passed on at once and not kept.
const char* userId() { return UserData::getInstance()->getUserID()->c_str(); }

// A button of the pot's place; its disabled image is the pressed one.
template <class Handler>
MyMenuItemSprite* potAction(const char* normal, const char* pressed, eng::Vec2 corner, PlantPopup* popup,
                            Handler handler) {
  return PopupKit::button(normal, pressed, corner, popup, handler, pressed);
}

// Down 20 and up 20 again in 1.6 s: the moves cancel out, so repeating them does not make the
// plant drift.
eng::FiniteTimeAction* bob() {
  return eng::Sequence::create(eng::MoveBy::create(kBobSeconds, {0, -kBobDepth}),
                               eng::MoveBy::create(kBobSeconds, {0, kBobDepth}));
}

}  // namespace

PlantPopup* PlantPopup::create() { return eng::createObject<PlantPopup>(); }

PlantPopup::PlantPopup()
    : model(nullptr),
      potPopup(nullptr),
      seedPopup(nullptr),
      rewardPopup(nullptr),
      noticeDialog(nullptr),
      coinDialog(nullptr),
      closeButton(nullptr),
      menu(nullptr),
      background(nullptr),
      potButtons{},
      harvestButtons{},
      buyPotButtons{},
      sowButtons{},
      cleanButtons{},
      plants{},
      shines{},
      upgradeMarks{},
      timerPanels{},
      timerLabels{},
      tutorial(false),
      harvestKind(0) {}

PlantPopup::~PlantPopup() {
  // Only while this popup is the listener: it is the model's one listener while it is shown.
  if (ManagerPlant* farm = ManagerPlant::existingManagerPlant(); farm && shown) farm->setDelegate(nullptr);
}

bool PlantPopup::init() {
  if (!LayerPopup::init()) return false;
  model = ManagerPlant::sharedManagerPlant();
  background = PopupKit::frameAt("ui_plant_bg_001.png", kBackgroundCorner);
  closeButton =
      PopupKit::button("ui_button_close_001.png", "ui_button_close_002.png", {538, 715}, this, &PlantPopup::onClose);
  using Handler = void (PlantPopup::*)(eng::Object*);
  constexpr Handler kPot[] = {&PlantPopup::onPot1, &PlantPopup::onPot2, &PlantPopup::onPot3};
  constexpr Handler kGet[] = {&PlantPopup::onPot1Get, &PlantPopup::onPot2Get, &PlantPopup::onPot3Get};
  constexpr Handler kAdd[] = {&PlantPopup::onPot1Add, &PlantPopup::onPot2Add, &PlantPopup::onPot3Add};
  constexpr Handler kSow[] = {&PlantPopup::onPot1Planting, &PlantPopup::onPot2Planting, &PlantPopup::onPot3Planting};
  constexpr Handler kClean[] = {&PlantPopup::onPot1Clean, &PlantPopup::onPot2Clean, &PlantPopup::onPot3Clean};
  std::vector<eng::MenuItem*> items{closeButton};
  for (int pot = 0; pot < kPots; ++pot) {
    potButtons[pot] =
        potAction("UI_plant_box_001_001.png", "UI_plant_box_001_001.png", kPotCorners[pot], this, kPot[pot]);
    harvestButtons[pot] =
        potAction("UI_plant_button_002.png", "UI_plant_button_003.png", kActionCorners[pot], this, kGet[pot]);
    buyPotButtons[pot] =
        potAction("UI_plant_button_004.png", "UI_plant_button_005.png", kActionCorners[pot], this, kAdd[pot]);
    sowButtons[pot] =
        potAction("UI_plant_button_006.png", "UI_plant_button_007.png", kActionCorners[pot], this, kSow[pot]);
    cleanButtons[pot] =
        potAction("UI_plant_button_008.png", "UI_plant_button_009.png", kActionCorners[pot], this, kClean[pot]);
    items.insert(items.end(),
                 {potButtons[pot], harvestButtons[pot], buyPotButtons[pot], sowButtons[pot], cleanButtons[pot]});
  }
  // All sixteen items, close and five for each pot, share one menu, so setEnabled switches the
  // whole farm with one call.
  menu = eng::Menu::create(items);
  menu->setPosition(0, 0);
  contentLayer->addChild(background, 0);
  contentLayer->addChild(menu, 1);
  for (int pot = 0; pot < kPots; ++pot) {
    shines[pot] = PopupKit::frameCentredAt("UI_plant_plant_001_006.png", kShineCorners[pot]);
    shines[pot]->setVisible(false);
    plants[pot] = eng::Sprite::create();
    plants[pot]->setAnchorPoint({0, 0});
    plants[pot]->setPosition(kPlantCorners[pot]);
    upgradeMarks[pot] = eng::Sprite::create();
    upgradeMarks[pot]->setAnchorPoint({0, 0});
    upgradeMarks[pot]->setPosition(kMarkCorners[pot]);
    timerPanels[pot] = PopupKit::frameAt("UI_plant_button_001.png", kActionCorners[pot]);
    timerLabels[pot] = PopupKit::bitmapLabel("", "fonts/font_ui_006.fnt", eng::TextHAlignment::Center, {0.5f, 0.5f},
                                             kTimerCentres[pot]);
    for (eng::Node* node :
         std::vector<eng::Node*>{shines[pot], plants[pot], upgradeMarks[pot], timerPanels[pot], timerLabels[pot]})
      PopupKit::add(contentLayer, node, 2);
  }
  potPopup = PlantPotPopup::create();
  seedPopup = PlantSeedPopup::create();
  rewardPopup = PlantGetPopup::create();
  // These are direct children of the farm, which PlantGetPopup relies on when it looks for its
  // parent. As their delegate, the farm hears their answers.
  for (LayerPopup* child : std::vector<LayerPopup*>{potPopup, seedPopup, rewardPopup}) {
    child->setDelegate(this);
    child->setVisible(false);
    addChild(child, 2);
  }
  noticeDialog = WarningPopup::create();
  coinDialog = WarningPopup::create();
  for (WarningPopup* dialog : {noticeDialog, coinDialog}) {
    dialog->setDelegate(this);
    dialog->setVisible(false);
  }
  addChild(noticeDialog, 2);
  // One above the notice dialog, because agreeing to buy a pot there can lead straight to the coin
  // dialog.
  addChild(coinDialog, 3);
  return true;
}

void PlantPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  if (!show) {
    // The model has one listener; a hidden farm gives the place up and is no longer redrawn by
    // updateView.
    model->setDelegate(nullptr);
    return;
  }
  model->setDelegate(this);
  if (!UserData::getInstance()->getisTutorialPlant()) model->onTutorialInit();
  // Only made invisible, not closed through setShow: a reported close of the reward popup is what
  // credits a harvest.
  for (LayerPopup* child : std::vector<LayerPopup*>{potPopup, seedPopup, rewardPopup, noticeDialog})
    child->setVisible(false);
  background->setSpriteFrame("ui_plant_bg_001.png");
  background->setPosition(kBackgroundCorner);
  requestPlantState();
}

void PlantPopup::onClose(eng::Object*) {
  UiSound::playButton();
  setShow(false);
  unscheduleUpdate();
}

// During the tutorial pots 2 and 3 cannot be bought. Turning it off redraws all pots, which works
// out both buttons afresh.
void PlantPopup::setTutorial(bool on) {
  tutorial = on;
  if (on) {
    buyPotButtons[1]->setEnabled(false);
    buyPotButtons[2]->setEnabled(false);
  } else {
    setPlantState();
  }
}

void PlantPopup::setEnabled(bool enabled) { menu->setEnabled(enabled); }

void PlantPopup::updateView(ManagerPlant*) { setPlantState(); }

bool PlantPopup::isDay() {
  const std::time_t now = DeviceDate::now();
  std::tm local{};
  if (!localtime_r(&now, &local)) return false;
  // Both ends count, so day runs from 7:00 to 18:59 local time.
  return local.tm_hour >= 7 && local.tm_hour <= 18;
}

// ---- Drawing ----------------------------------------------------------------------------------

void PlantPopup::setPlantState() {
  for (int pot = 0; pot < kPots; ++pot) setPlantState(pot);
  buyPotButtons[1]->setEnabled(true);
  // Pots are bought in order: the third is offered for sale only once the second, index 1, is
  // there.
  buyPotButtons[2]->setEnabled(model->getPlantState(1) != ManagerPlant::kNoPot);
}

void PlantPopup::setPlantState(int pot) {
  if (pot < 0 || pot >= kPots) return;
  const int state = model->getPlantState(pot);
  // The pot's picture follows its level alone, so it is set even when the state is out of range
  // and the rest is left as it was.
  setPotImg(pot);
  if (state < ManagerPlant::kNoPot || state > ManagerPlant::kWithered) return;
  const bool hasPot = state != ManagerPlant::kNoPot;
  potButtons[pot]->setVisible(hasPot);
  // A tap on the pot itself asks for an upgrade, which is possible only while nothing is growing
  // or ripe in it.
  potButtons[pot]->setEnabled(state == ManagerPlant::kEmpty || state == ManagerPlant::kWithered);
  harvestButtons[pot]->setVisible(state == ManagerPlant::kRipe);
  buyPotButtons[pot]->setVisible(!hasPot);
  sowButtons[pot]->setVisible(state == ManagerPlant::kEmpty);
  cleanButtons[pot]->setVisible(state == ManagerPlant::kWithered);
  // Relies on the order of the state values: growing, ripe and withered must stay the highest, or
  // the plant is hidden in the wrong state.
  plants[pot]->setVisible(state >= ManagerPlant::kGrowing);
  shines[pot]->setVisible(state == ManagerPlant::kRipe);
  upgradeMarks[pot]->setVisible(state == ManagerPlant::kEmpty);
  timerPanels[pot]->setVisible(state == ManagerPlant::kGrowing);
  if (timerLabels[pot]) timerLabels[pot]->setVisible(state == ManagerPlant::kGrowing);
  switch (state) {
    case ManagerPlant::kNoPot:
      upgradeMarks[pot]->stopAllActions();
      plants[pot]->stopAllActions();
      shines[pot]->stopAllActions();
      break;
    case ManagerPlant::kEmpty:
      // Stopping the bob also removes its tag. Left running, it would make actionHarvest return
      // early for the next ripe plant and keep the old picture.
      plants[pot]->stopAllActions();
      shines[pot]->stopAllActions();
      if (model->getPot(pot) < kTopLevel) {
        actionUpgrade(pot);
      } else {
        // A pot at the top level has nothing to upgrade, so the mark and the tap switched on above
        // are taken back. A withered pot keeps its tap at any level.
        upgradeMarks[pot]->setVisible(false);
        potButtons[pot]->setEnabled(false);
      }
      break;
    case ManagerPlant::kGrowing:
      setPlantingTime(pot);
      upgradeMarks[pot]->stopAllActions();
      plants[pot]->stopAllActions();
      shines[pot]->stopAllActions();
      break;
    case ManagerPlant::kRipe:
      actionHarvest(pot);
      break;
    default:
      shines[pot]->stopAllActions();
      actionClean(pot);
      break;
  }
}

void PlantPopup::setPotImg(int pot) {
  const int level = model->getPot(pot);
  // A level outside the table keeps the current picture. Level 2 gives UI_plant_box_002_001.png.
  if (level < 1 || level > kTopLevel) return;
  char name[32];
  std::snprintf(name, sizeof name, "UI_plant_box_%03d_001.png", level);
  MyMenuItemSprite* button = potButtons[pot];
  // Each of the three slots gets a sprite of its own, and all show the same picture, so the pot
  // looks alike pressed or disabled.
  button->setNormalImage(frame(name));
  button->setSelectedImage(frame(name));
  button->setDisabledImage(frame(name));
}

// The time counts down in seconds, and the pot's full time is given in hours. For 4 hours the
// limits are 10800, 7200 and 3600: with 5000 left the third growth picture shows and the label
// reads 01:23:20.
void PlantPopup::setPlantingTime(int pot) {
  const int t = static_cast<int>(model->getTime(pot));
  const int full = ManagerPlant::getPotTime(model->getPot(pot)) * 3600;
  const int q3 = static_cast<int>(full * 0.75);
  const int q2 = static_cast<int>(full * 0.5);
  const int q1 = static_cast<int>(full * 0.25);
  const char* growth = nullptr;
  if (t > q3 && t <= full)
    growth = "UI_plant_plant_001_001.png";
  else if (t > q2 && t <= q3)
    growth = "UI_plant_plant_001_002.png";
  else if (t > q1 && t <= q2)
    growth = "UI_plant_plant_001_003.png";
  else if (t >= 1 && t <= q1)
    growth = "UI_plant_plant_001_004.png";
  // At zero, or above the full time, no quarter matches and the last picture stays.
  if (growth) plants[pot]->setSpriteFrame(growth);
  plants[pot]->setAnchorPoint({0, 0});
  plants[pot]->setPosition(kPlantCorners[pot]);
  char text[48];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t / 3600, (t % 3600) / 60, t % 60);
  PopupKit::setText(timerLabels[pot], text);
}

void PlantPopup::actionUpgrade(int pot) {
  eng::Sprite* mark = upgradeMarks[pot];
  // Redraws come again and again; restarting the animation each time would keep throwing it back
  // to its first picture. One round of five pictures takes a second.
  if (mark->numberOfRunningActions() > 0) return;
  std::vector<std::string> frames;
  char name[32];
  for (int n = 1; n <= 5; ++n) {
    std::snprintf(name, sizeof name, "plant_upgrade_%03d.png", n);
    frames.emplace_back(name);
  }
  mark->runAction(eng::RepeatForever::create(eng::Animate::create(eng::Animation::create(frames, 0.2f, 1))));
}

void PlantPopup::actionHarvest(int pot) {
  eng::Sprite* plant = plants[pot];
  // When the ripe bob already runs, picture, place and shine are set too, and a redraw must not
  // restart them.
  if (plant->getActionByTag(kRipeTag)) return;
  plant->setSpriteFrame("UI_plant_plant_001_005.png");
  plant->setAnchorPoint({0, 0});
  // An earlier bob may have been stopped partway, up to 20 too low, so the new one has to start
  // from the corner.
  plant->setPosition(kPlantCorners[pot]);
  plant->stopAllActions();
  shines[pot]->stopAllActions();
  eng::Action* bobbing = eng::RepeatForever::create(bob());
  bobbing->setTag(kRipeTag);
  plant->runAction(bobbing);
  shines[pot]->runAction(eng::RepeatForever::create(
      eng::Sequence::create(eng::FadeTo::create(kBobSeconds, 128), eng::FadeTo::create(kBobSeconds, 255))));
  // Runs beside the fade: a full turn takes 6 s, a fade down and up 1.6 s. Both were stopped
  // above, so they never double.
  shines[pot]->runAction(eng::RepeatForever::create(eng::RotateBy::create(3.0f, 180)));
}

void PlantPopup::actionClean(int pot) {
  eng::Sprite* plant = plants[pot];
  // A tag of its own: with the ripe one, a plant that withers while bobbing would pass for done
  // and keep its ripe picture.
  if (plant->getActionByTag(kWitheredTag)) return;
  plant->setSpriteFrame("UI_plant_plant_001_007.png");
  plant->setAnchorPoint({0, 0});
  plant->setPosition(kPlantCorners[pot]);
  plant->stopAllActions();
  eng::Action* bobbing = eng::RepeatForever::create(bob());
  bobbing->setTag(kWitheredTag);
  plant->runAction(bobbing);
}

// ---- Buttons ----------------------------------------------------------------------------------

void PlantPopup::onPot(int potNumber) {
  UiSound::playButton();
  const int level = model->getPot(potNumber - 1);
  if (level < kTopLevel) {
    // The tag remembers the pot until the upgrade popup answers; potOfTag turns it back into an
    // index.
    potPopup->setTag(potNumber);
    potPopup->setPotNum(level);
    potPopup->setShow(true);
    return;
  }
  // Reached from a withered pot at the top level. In this dialog tags 2 and 3 mean buying that
  // pot, so kNoticeMaxLevel must be neither.
  noticeDialog->setTag(kNoticeMaxLevel);
  noticeDialog->setText(string(kMaxLevelText).c_str());
  noticeDialog->setShow(true, true);
}

void PlantPopup::onPotGet(int potNumber) {
  UiSound::playButton();
  // Set before anything else, because the request, its answer and the closing of the popup all
  // read the pot from this tag.
  rewardPopup->setTag(potNumber);
  if (potNumber != 1 || UserData::getInstance()->getisTutorialPlant()) {
    requestHarvestPlant();
    return;
  }
  // The farm tutorial's harvest: no request, nothing pending, nothing credited.
  rewardPopup->setItemNum(model->getItemNum(0));
  rewardPopup->setShow(true);
  model->setInitPot(0);
}

void PlantPopup::onPotAdd(int potNumber) {
  UiSound::playButton();
  // The first pot is not for sale.
  if (potNumber == 1) return;
  noticeDialog->setTag(potNumber);
  noticeDialog->setText(string(potNumber == 2 ? kBuyPot2Text : kBuyPot3Text).c_str());
  noticeDialog->setOkButton(true);
  noticeDialog->setShow(true, true);
}

void PlantPopup::onPotPlanting(int potNumber) {
  UiSound::playButton();
  seedPopup->setTag(potNumber);
  seedPopup->setPotIdx(potNumber - 1);
  seedPopup->setShow(true);
}

void PlantPopup::onPotClean(int potNumber) {
  UiSound::playButton();
  requestPlantClean(potNumber);
}

// ---- Requests and reports ---------------------------------------------------------------------

void PlantPopup::requestPlantState() {
  ManagerGameServer* server = ManagerGameServer::sharedManager();
  server->setClientDataWithID("kakao_id", userId());
  server->setClientDataWithID("plant_seq", R"(["0", "1", "2"])");
  server->requestSeverWithID(kPlantState, this);
}

void PlantPopup::requestHarvestPlant() {
  // The pot comes from the tag that onPotGet has just set.
  const int pot = potOfTag(rewardPopup);
  if (pot < 0) return;
  const int kind = model->getItemNum(pot);
  // A kind outside the table (a pot without a seed) reports no item and credits nothing.
  const Reward reward = rewardKind(kind) ? kRewards[kind - 1] : Reward{"", 0};
  // Set only while the request call runs, so receiveHarvestPlant stores a claim only for an answer
  // that arrives inside that call. Kind 4, for example, is sent as id_item_1 with value 3.
  harvestKind = kind;
  ManagerGameServer* server = ManagerGameServer::sharedManager();
  server->setClientDataWithID("kakao_id", userId());
  server->setClientDataWithID("plant_seq", potText(pot).c_str());
  server->setClientDataWithID("item_id", reward.itemId);
  server->setClientDataWithID("item_value", std::to_string(reward.value).c_str());
  server->requestSeverWithID(kHarvest, this);
  harvestKind = 0;
  // Set after the request, by which time the popup may already be open; onShowPopup reads it only
  // at the close, to credit the reward.
  rewardPopup->setItemNum(kind);
}

void PlantPopup::requestPlantClean(int potNumber) {
  ManagerGameServer* server = ManagerGameServer::sharedManager();
  server->setClientDataWithID("kakao_id", userId());
  server->setClientDataWithID("plant_seq", potText(potNumber - 1).c_str());
  server->requestSeverWithID(kClean, this);
}

void PlantPopup::reciveGameServer(ManagerGameServer*, int id, bool ok) {
  // A failed request changes nothing: no pot is emptied and no claim is stored.
  if (!ok) return;
  switch (id) {
    case kBuyItem:
      receiveBuyItem();
      break;
    case kHarvest:
      receiveHarvestPlant();
      break;
    case kPlantState:
      receivePlantState();
      break;
    case kClean:
      receivePlantClean();
      break;
    default:
      return;
  }
  setEnabled(true);
}

void PlantPopup::receivePlantState() {
  UserData::getInstance()->setPlantDataWithClient();
  model->updatePlant();
  // Last, because the drawing reads the model, which has just been updated.
  setPlantState();
}

void PlantPopup::receiveHarvestPlant() {
  rewardPopup->setShow(true);
  setEnabled(false);
  const int pot = potOfTag(rewardPopup);
  if (pot < 0) return;
  // The reward is owed from the moment the pot is stored empty until the popup closes.
  if (harvestKind && UserData::getInstance()->getisTutorialPlant())
    UserData::getInstance()->setharvestReward(harvestKind, pot);
  // The pot is not redrawn here; onShowPopup does that when the reward popup closes.
  model->setInitPot(pot);
}

void PlantPopup::receivePlantClean() {
  eng::Text* seq = ManagerGameServer::sharedManager()->getClientDataWithID("plant_seq");
  const std::string text = seq ? seq->str() : std::string();
  // The pot is read back from the request's own data. Only a single index passes, so the list that
  // requestPlantState puts under the same key is not taken for a pot.
  if (text != "0" && text != "1" && text != "2") return;
  const int pot = text[0] - '0';
  model->setInitPot(pot);
  setPlantState(pot);
}

void PlantPopup::receiveBuyItem() {
  // The notice dialog still carries the number of the pot being bought: tag 2 sets index 1 to
  // level 1. Other tags buy nothing.
  const int tag = noticeDialog->tag();
  if (tag != 2 && tag != 3) return;
  const int pot = tag - 1;
  model->setPot(pot, 1);
  setPlantState(pot);
}

void PlantPopup::receiveBilling(eng::Object* result) {
  // Expects the product at 0 and the order at 1. An entry that is not text is sent as an empty
  // string.
  auto* pair = dynamic_cast<eng::ObjectArray*>(result);
  if (!pair || pair->count() < 2) {
    eng::log("PlantPopup: a store answer without product and order; nothing reported");
    return;
  }
  auto* product = dynamic_cast<eng::Text*>(pair->at(0));
  auto* order = dynamic_cast<eng::Text*>(pair->at(1));
  ManagerGameServer* server = ManagerGameServer::sharedManager();
  server->setClientDataWithID("kakao_id", userId());
  server->setClientDataWithID("billing_type", product ? product->c_str() : "");
  server->setClientDataWithID("order_id", order ? order->c_str() : "");
  server->requestSeverWithID(kBuyItem, this);
}

// ---- Answers of the child popups and dialogs ---------------------------------------------------

int PlantPopup::potOfTag(const LayerPopup* popup) {
  const int tag = popup->tag();
  // Gives -1 for a tag that names no pot; callers check it before indexing.
  return tag >= 1 && tag <= kPots ? tag - 1 : -1;
}

void PlantPopup::onShowPopup(LayerPopup* popup, bool shown) {
  // Only the closing of the reward popup matters; the other children and openings are ignored.
  if (popup != rewardPopup || shown) return;
  const int pot = potOfTag(rewardPopup);
  if (pot >= 0) {
    model->setInitPot(pot);
    setPlantState(pot);
  }
  UserData* user = UserData::getInstance();
  // While the farm tutorial is unfinished nothing is credited, matching receiveHarvestPlant, which
  // then stores no claim.
  if (!user->getisTutorialPlant()) return;
  // The credit and the cleared claim are stored together: an end between the two would credit the
  // reward again at the next start.
  eng::KeyValueStore::Batch together;
  creditReward(rewardPopup->getItemNum());
  user->setharvestReward(0, -1);
}

void PlantPopup::askForCoins() {
  coinDialog->setText(string(kNoCoinsText).c_str());
  coinDialog->setOkButton(true);
  coinDialog->setShow(true, true);
}

void PlantPopup::onPopupNextAction(LayerPopup* popup, int action) {
  if (popup == potPopup) {
    // Action 0 from the pot or seed popup leads to the coin dialog; action 1 from the pot popup
    // raises the pot by one level.
    if (action == 0) return askForCoins();
    if (action != 1) return;
    const int pot = potOfTag(potPopup);
    if (pot < 0) return;
    model->setPot(pot, model->getPot(pot) + 1);
    setPlantState(pot);
    model->saveLastTime();
  } else if (popup == seedPopup) {
    if (action == 0) askForCoins();
  } else if (popup == coinDialog) {
    // The farm opens no shop itself: the answer goes on to its own delegate, with the farm as
    // sender.
    if ((action == 0 || action == 1) && delegate) delegate->onPopupNextAction(this, action);
  } else if (popup == noticeDialog) {
    const int tag = noticeDialog->tag();
    if (action != 1 || (tag != 2 && tag != 3)) return;
    UserData* user = UserData::getInstance();
    // Exactly the price is enough. With fewer coins nothing is taken and no pot is added.
    if (user->getcoin() < kPotPrice) return askForCoins();
    user->setcoin(user->getcoin() - kPotPrice);
    receiveBuyItem();
    // The full redraw is needed besides the pot's own: after buying pot 2 it enables the button
    // for pot 3.
    receivePlantState();
  }
}

// ---- Rewards ------------------------------------------------------------------------------------

bool PlantPopup::creditReward(int kind) {
  // An unknown kind, 0 included, credits nothing and is reported as false.
  if (!rewardKind(kind)) return false;
  const Reward& reward = kRewards[kind - 1];
  const std::string id = reward.itemId;
  UserData* user = UserData::getInstance();
  if (id == "id_heart") {
    if (reward.value == 1)
      ManagerHeart::sharedManagerHeart()->addHeart();
    else
      ManagerHeart::sharedManagerHeart()->addHeart(reward.value);
    return true;
  }
  // The last character of the id picks the counter: kind 6 is id_item_2 with value 3 and adds 3 to
  // item 2. Any ending but 1 to 4 counts as item 5, so a new id needs its own case.
  switch (id.back()) {
    case '1':
      user->setitem1(user->getitem1() + reward.value);
      break;
    case '2':
      user->setitem2(user->getitem2() + reward.value);
      break;
    case '3':
      user->setitem3(user->getitem3() + reward.value);
      break;
    case '4':
      user->setitem4(user->getitem4() + reward.value);
      break;
    default:
      user->setitem5(user->getitem5() + reward.value);
      break;
  }
  return true;
}

void PlantPopup::creditPendingHarvest() {
  UserData* user = UserData::getInstance();
  const int kind = user->getharvestReward();
  // Kind 0 means that no claim is waiting, so a second call after a credit does nothing.
  if (!kind) return;
  const int pot = user->getharvestRewardPot();
  eng::log("PlantPopup: the harvest reward %d of pot %d was never credited; credited now", kind, pot + 1);
  // The pot was stored empty after the reward was stored pending; empty it again in case the end
  // came between the two.
  ManagerPlant::sharedManagerPlant()->setInitPot(pot);
  eng::KeyValueStore::Batch together;
  creditReward(kind);
  // Cleared even when the kind was unknown and nothing was credited, so such a claim does not come
  // back.
  user->setharvestReward(0, -1);
}
