/*
 * Turns the player's item taps into progress of the tutorial script. The script opens a gate, the
 * tap handler clears the competing item modes and starts the effect, and the effect's end reaches
 * itemDone, which advances the script, closes the tab and resumes the scene. The scene is looked
 * up through the parent on most of these paths, so they still work, without a script, under
 * another parent.
 */
#include "Tutorial/TGameHudLayer.h"

#include "Data/DataGameSetup.h"
#include "Tutorial/GameTutorialLayer.h"
#include "Tutorial/TBattleLayer.h"
#include "Tutorial/TRoulettePopup.h"
#include "Tutorial/TutorialScene.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/SlidePopup.h"
#include "eng/reset_hooks.h"
#include "eng/text_label.h"
#include "eng/widgets/particle_system.h"

namespace {
TGameHudLayer* s_tHud = nullptr;

const GameHudLayerSettings kSettings{
    .itemTabClosedX = -413,
    .countLabelWidth = 21,
    .mainButton = false,
    .freeItems = true,
    .infinityEndPopup = false,
};

// Script steps whose tab opening hands over to the wind and the roulette.
constexpr int kWindStep = 32;
constexpr int kRouletteStep = 34;
}  // namespace

TGameHudLayer* TGameHudLayer::sharedTGameHudLayer() {
  if (!s_tHud) {
    eng::releaseAtReset(s_tHud);
    s_tHud = new TGameHudLayer();
    s_tHud->init();
  }
  return s_tHud;
}

void TGameHudLayer::Delete() {
  TGameHudLayer* hud = s_tHud;
  s_tHud = nullptr;
  if (hud) hud->release();
}

TGameHudLayer::TGameHudLayer() : GameHudLayer(kSettings) {}

TGameHudLayer::~TGameHudLayer() {
  if (s_tHud == this) s_tHud = nullptr;
}

// Null when the parent scene is unset or of another type, so callers check the result before they
// use it.
TutorialScene* TGameHudLayer::tutorial() const { return dynamic_cast<TutorialScene*>(parentScene); }

RoulettePopup* TGameHudLayer::createRoulette() { return TRoulettePopup::create(); }

BattleLayer* TGameHudLayer::battlefield() const { return TBattleLayer::sharedTBattleLayer(); }

// ---- Gates -------------------------------------------------------------------------------------

void TGameHudLayer::onItemTouchEnable(bool on) {
  getMenuTab()->setEnable(false);
  getItemTab()->setEnable(on);
}

void TGameHudLayer::onSubItemTouchEnable(int item) {
  if (item < kScriptNone || item > kScriptRoulette) return;
  // The order has to match the kScript numbers, because the index is compared with `item`: 1
  // enables the rocket alone, while -1 equals no index and disables all four.
  const int buttons[] = {kItemRepair, kItemRocket, kItemWind, kItemRoulette};
  for (int i = 0; i < 4; ++i) getItemButton(buttons[i])->setEnabled(i == item);
}

// Only the opening of the item tab counts. Closing it is ignored, so the close in itemDone cannot
// advance the script a second time.
void TGameHudLayer::onShow(SlidePopup* panel, bool open) {
  GameHudLayer::onShow(panel, open);
  TutorialScene* scene = tutorial();
  if (panel != getItemTab() || !open || !scene) return;
  const int step = scene->getTutorialNumber();
  if (step == kWindStep)
    scene->actionTutorialEnd28_1();
  else if (step == kRouletteStep)
    scene->actionTutorialEnd30_1();
  else
    scene->actionTutorialEnd();
}

// ---- Items -------------------------------------------------------------------------------------

void TGameHudLayer::onRepair(eng::Object*) {
  setItemRocket(false);
  setItemSlot(false);
  // A toggle, so a second tap leaves repair mode; the script is told on either tap.
  setItemRepair(!isRepairMode());
  if (TutorialScene* scene = tutorial()) scene->actionTutorialEnd();
}

void TGameHudLayer::onRocket(eng::Object*) {
  playButtonSound();
  setItemRepair(false);
  setItemSlot(false);
  setItemRocket(!isRocketMode());
  if (TutorialScene* scene = tutorial()) scene->actionTutorialEnd();
}

void TGameHudLayer::onWind(eng::Object*) {
  GameTutorialLayer::sharedGameTutorialLayer()->setVisibleText(false);
  setItemRepair(false);
  setItemRocket(false);
  // Stopping and then resetting restarts the particles from the beginning, even if an earlier run
  // is still going.
  getWindParticle()->stopSystem();
  getWindParticle()->resetSystem();
  // The script is not told here but in actionWindEnd, so it waits for the effect.
  actionWind();
  DataGameSetup::sharedDataGameSetup()->setITEM_WIND(1);
  getItemCount(kItemWind)->setText("0");
}

void TGameHudLayer::onRoulette(eng::Object*) {
  setItemRepair(false);
  setItemRocket(false);
  setItemRoulette(true);
}

// The script is told here and not in onRoulette, so any call that opens the roulette counts, and
// closing it does not.
void TGameHudLayer::setItemRoulette(bool open) {
  GameHudLayer::setItemRoulette(open);
  if (TutorialScene* scene = tutorial(); open && scene) scene->actionTutorialEnd30_2();
}

void TGameHudLayer::onRepairItem(eng::Object* laneButton) {
  auto* button = dynamic_cast<eng::Node*>(laneButton);
  if (!button) return;
  // The button's tag is the lane number, so the lane buttons must be tagged accordingly.
  const int lane = button->tag();
  actionItemRepair(lane);
  DataGameSetup::sharedDataGameSetup()->setITEM_REPAIR_X(lane);
  getItemCount(kItemRepair)->setText("0");
  setItemRepair(false);
}

void TGameHudLayer::onRocketItem(eng::Object* laneButton) {
  auto* button = dynamic_cast<eng::Node*>(laneButton);
  if (!button) return;
  actionItemRocket(button->tag());
  setItemRocket(false);
  playEffect("Sound/battle_se_rocket_001.mp3");
}

// Unlike repair and wind, the rocket does not wait for an end callback: itemDone runs as soon as
// the scene has readied it.
void TGameHudLayer::actionItemRocket(int lane) {
  TutorialScene::sharedScene()->readyRocket(lane);
  itemDone();
}

void TGameHudLayer::actionItemRepairEnd() { itemDone(); }

void TGameHudLayer::actionWindEnd() { itemDone(); }

// The script advances first, while the tab is still open, and the scene resumes last, once the
// step has changed and the tab is closed.
void TGameHudLayer::itemDone() {
  TutorialScene* scene = tutorial();
  if (scene) scene->actionTutorialEnd();
  getItemTab()->setShow(false);
  if (scene) scene->setPause(false);
}
