// The HUD's item tab: its content, the opening and closing of both tabs, the four item buttons
// with their checks and messages, the lane buttons of the repair and rocket items, the spending
// and the use-item report.
#include <string>
#include <vector>

#include "Battle/BattleEffect.h"
#include "Battle/BattleLayer.h"
#include "Battle/GameHudLayer.h"
#include "Battle/GameScene.h"
#include "Battle/RoulettePopup.h"
#include "Battle/WallObject.h"
#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/SlidePopup.h"
#include "UI/UiSound.h"
#include "eng/actions/actions.h"
#include "eng/menu.h"
#include "eng/menu_item_sprite.h"
#include "eng/sprite.h"
#include "eng/text_label.h"
#include "eng/widgets/particle_system.h"

namespace {
constexpr float kFenceY = 408.0f;
// Lanes are numbered 0 to 6. That number is also the tag of a lane's button, which is how the
// press handlers learn the lane.
constexpr int kLanes = 7;
// String-table messages: no item of 1..4 held (index item - 1), and no fence to repair.
constexpr int kNoItemMessage[] = {59, 60, 61, 62};
constexpr int kNoRepairMessage = 66;

eng::Sprite* frame(const char* name) { return eng::Sprite::createWithSpriteFrameName(name); }

// Whether the fence of a lane needs repair (a lane without a fence needs none).
bool needsRepair(const BattleLayer* field, int lane) {
  // Without a battlefield each lane counts as having no fence, so onRepair then ends in the
  // message that nothing needs repair.
  WallObject* fence = field ? field->getWallObj(lane) : nullptr;
  return fence && fence->isRepairNeed();
}

// A disabled caption item whose lower-left corner lies at (79, 535).
MyMenuItemSprite* caption(const char* name) {
  MyMenuItemSprite* item = MyMenuItemSprite::create(frame(name), frame(name), nullptr);
  item->setAnchorPoint(eng::Vec2(0, 0));
  item->setPosition(79, 535);
  // The caption is put in the same menu as the lane buttons so that it comes and goes with them;
  // disabled, it cannot be pressed itself.
  item->setEnabled(false);
  return item;
}
}  // namespace

void GameHudLayer::createItemPopup() {
  struct Place {
    const char* icon;
    eng::Vec2 button, iconCorner, label;
  };
  // The rows run repair, rocket, wind, roulette, and the button positions and the labels array
  // below follow that order by index. In each row the icon lies (18, 15) and the label (119, 17)
  // from the button's point, so moving a button means changing all three.
  static const Place kPlaces[] = {
      {"ui_icon_001.png", {59, 199}, {77, 214}, {178, 216}},
      {"ui_icon_002.png", {217, 199}, {235, 214}, {336, 216}},
      {"ui_icon_003.png", {59, 55}, {77, 70}, {178, 72}},
      {"ui_icon_004.png", {217, 55}, {235, 70}, {336, 72}},
  };
  eng::Sprite* icons[4];
  for (int i = 0; i < 4; ++i) {
    icons[i] = frame(kPlaces[i].icon);
    icons[i]->setAnchorPoint(eng::Vec2(0, 0));
    icons[i]->setPosition(kPlaces[i].iconCorner);
  }
  auto button = [](GameHudLayer* self, void (GameHudLayer::*handler)(eng::Object*)) {
    return MyMenuItemSprite::create(frame("UI_battle_item_001.png"), frame("UI_battle_item_001.png"), self, handler);
  };
  repairButton = button(this, &GameHudLayer::onRepair);
  rocketButton = button(this, &GameHudLayer::onRocket);
  rouletteButton = button(this, &GameHudLayer::onRoulette);
  windButton = button(this, &GameHudLayer::onWind);
  repairButton->setPositionCenter(kPlaces[0].button);
  rocketButton->setPositionCenter(kPlaces[1].button);
  windButton->setPositionCenter(kPlaces[2].button);
  rouletteButton->setPositionCenter(kPlaces[3].button);
  itemMenu = eng::Menu::create({repairButton, rocketButton, windButton, rouletteButton});
  itemMenu->setPosition(0, 0);

  // Holds the addresses of the member pointers, so the loop fills the fields themselves; its order
  // must match the rows of kPlaces.
  eng::TextLabel** labels[] = {&repairCount, &rocketCount, &windCount, &rouletteCount};
  for (int i = 0; i < 4; ++i) {
    eng::TextLabel* label = eng::TextLabel::create("", "font.ttf", 18, eng::Size(settings.countLabelWidth, 20),
                                                   eng::TextHAlignment::Right, eng::TextVAlignment::Top);
    label->setTextColor(eng::Color4B(65, 40, 23, 255));
    label->setAnchorPoint(eng::Vec2(0, 0));
    label->setPosition(kPlaces[i].label);
    *labels[i] = label;
  }
  itemTab->addChild(itemMenu, 0);
  for (eng::Sprite* icon : icons) itemTab->addChild(icon, 0);
  for (eng::TextLabel** label : labels) itemTab->addChild(*label, 0);
}

// Brings the tab back to rest: counts refreshed, no mode chosen, no lane buttons and the roulette
// hidden. It runs when either tab opens and when the item tab closes, so a half-made choice does
// not outlive the visit. With freeItems set the labels read 1 whatever the user holds.
void GameHudLayer::initItemPopup() {
  repairMode = rocketMode = rouletteMode = false;
  for (int item = kItemRepair; item <= kItemRoulette; ++item)
    if (settings.freeItems)
      getItemCount(item)->setText("1");
    else
      showCount(item);
  setItemRepair(false);
  setItemRocket(false);
  setItemSlot(false);
}

// Reached because setObjs makes the HUD the delegate of both tabs. Opening one tab pauses the
// battle and closes the other; closing a tab lets the battle run on.
void GameHudLayer::onShow(SlidePopup* panel, bool open) {
  if (panel == itemTab) {
    if (open) {
      pauseBattle(true);
      initItemPopup();
      menuTab->setShow(false);
    } else {
      // The item modes go off before the battle resumes, so no lane buttons are left over a
      // running field.
      initItemPopup();
      pauseBattle(false);
    }
  } else if (panel == menuTab) {
    if (open) {
      pauseBattle(true);
      itemTab->setShow(false);
      // The switches are set from the stored settings at each opening, so they show the current
      // values even if these changed elsewhere.
      setBgmImg();
      setSoundImg();
      initItemPopup();
    } else {
      pauseBattle(false);
    }
  }
}

// ---- Item buttons ------------------------------------------------------------------------------

void GameHudLayer::onRepair(eng::Object*) {
  // The button only opens or closes the choice of a lane; the item is spent later, in
  // onRepairItem. The stock is tested before the fences, so a player with no item gets that
  // message even when nothing is damaged.
  if (battleEnded()) return;
  UiSound::playButton();
  if (UserData::getInstance()->getitem1() < 1) {
    showMessage(kNoItemMessage[0]);
    setItemRepair(false);
    return;
  }
  bool damaged = false;
  // Stops at the first damaged fence: if lane 2 is the first, lanes 0 to 2 are looked at and 3 to
  // 6 are not.
  for (int lane = 0; lane < kLanes && !damaged; ++lane) damaged = needsRepair(battlefield(), lane);
  if (!damaged) {
    showMessage(kNoRepairMessage);
    setItemRepair(false);
    return;
  }
  // The other modes are switched off first so that two sets of lane buttons never compete for a
  // press. Negating the flag makes a second press on the button take the choice back.
  setItemRocket(false);
  setItemSlot(false);
  setItemRepair(!repairMode);
}

void GameHudLayer::onRocket(eng::Object*) {
  if (battleEnded()) return;
  UiSound::playButton();
  if (UserData::getInstance()->getitem2() < 1) {
    showMessage(kNoItemMessage[1]);
    setItemRocket(false);
    return;
  }
  setItemRepair(false);
  setItemSlot(false);
  setItemRocket(!rocketMode);
}

// Wind needs no lane, so unlike repair and rocket it acts and is spent in this one call, with no
// second press to confirm.
void GameHudLayer::onWind(eng::Object*) {
  if (battleEnded()) return;
  UiSound::playButton();
  UserData* user = UserData::getInstance();
  if (user->getitem3() < 1) {
    showMessage(kNoItemMessage[2]);
    return;
  }
  setItemRepair(false);
  setItemRocket(false);
  // Stopping and then resetting starts the particles from the beginning, even if an earlier wind
  // is still blowing.
  windParticle->stopSystem();
  windParticle->resetSystem();
  actionWind();
  DataGameSetup::sharedDataGameSetup()->setITEM_WIND(1);
  user->setitem3(user->getitem3() - 1);
  showCount(kItemWind);
  reportItem("id_item_3");
}

void GameHudLayer::onRoulette(eng::Object*) {
  if (battleEnded()) return;
  UiSound::playButton();
  if (UserData::getInstance()->getitem4() < 1) {
    showMessage(kNoItemMessage[3]);
    setItemRocket(false);
    return;
  }
  setItemRepair(false);
  setItemRocket(false);
  // Opening the roulette does not lower the item count here. setItemRoulette sets rouletteOpen
  // back to true along with showing the popup.
  rouletteOpen = false;
  setItemRoulette(true);
}

// ---- Modes -------------------------------------------------------------------------------------

void GameHudLayer::setItemRepair(bool on) {
  // Flag, button look and overlay change together here, so callers should not set repairMode
  // alone. Switching off when already off does no harm, since the close function returns on a null
  // overlay.
  repairMode = on;
  if (on) {
    repairButton->selected();
    createItemRepairPopup();
  } else {
    repairButton->unselected();
    closeItemRepairPopup();
  }
}

// The target buttons of the missile item share this flag, button and overlay pointer, so switching
// the rocket off also takes those down.
void GameHudLayer::setItemRocket(bool on) {
  rocketMode = on;
  if (on) {
    rocketButton->selected();
    createItemRocketPopup();
  } else {
    rocketButton->unselected();
    closeItemRocketPopup();
  }
}

// Shows or hides the same popup as setItemRoulette but records it in rouletteMode, whereas that
// one records it in rouletteOpen, which onShowPopup updates as well.
void GameHudLayer::setItemSlot(bool on) {
  rouletteMode = on;
  roulettePopup->setShow(on);
}

void GameHudLayer::setItemRoulette(bool on) {
  rouletteOpen = on;
  roulettePopup->setShow(on);
}

// ---- Lane buttons ------------------------------------------------------------------------------

void GameHudLayer::createItemRepairPopup() {
  // One overlay at a time: a second switch-on replaces the first.
  closeItemRepairPopup();
  std::vector<eng::MenuItem*> items;
  for (int lane = 0; lane < kLanes; ++lane) {
    eng::MenuItemSprite* item =
        eng::MenuItemSprite::create(frame("battle_effect_repair_000.png"), frame("battle_effect_repair_000.png"),
                                    [this](eng::Object* sender) { onRepairItem(sender); });
    item->setAnchorPoint(eng::Vec2(0, 0));
    item->setPosition(BattleLayer::laneX(lane) - 5, kFenceY);
    item->setTag(lane);
    // All seven buttons are made and those of undamaged lanes stay hidden. The damage is read
    // once, when the overlay is built; a later change shows only after it is built again.
    item->setVisible(needsRepair(battlefield(), lane));
    items.push_back(item);
  }
  items.push_back(caption("effect_text_repair_001.png"));
  repairOverlay = eng::Menu::create(items);
  repairOverlay->setPosition(0, 0);
  addChild(repairOverlay, 0);
}

// Clearing the pointer after removal is what lets this be called repeatedly; initItemPopup and
// each mode change count on that.
void GameHudLayer::closeItemRepairPopup() {
  if (!repairOverlay) return;
  repairOverlay->removeFromParent(true);
  repairOverlay = nullptr;
}

void GameHudLayer::createItemRocketPopup() {
  closeItemRocketPopup();
  std::vector<eng::MenuItem*> items;
  for (int lane = 0; lane < kLanes; ++lane) {
    eng::Sprite* normal = frame("item_line_select_001.png");
    eng::Animation* blink = eng::Animation::create(BattleEffect::frameNames("item_line_select_%03d.png", 2, 5), 0.2f);
    blink->setRestoreOriginalFrame(true);
    // Only the normal picture blinks; the pressed one is a separate sprite and stands still.
    normal->runAction(eng::RepeatForever::create(eng::Animate::create(blink)));
    eng::MenuItemSprite* item = eng::MenuItemSprite::create(normal, frame("item_line_select_001.png"),
                                                            [this](eng::Object* sender) { onRocketItem(sender); });
    item->setAnchorPoint(eng::Vec2(0, 0));
    item->setPosition(BattleLayer::laneX(lane) + 25, kFenceY);
    item->setTag(lane);
    items.push_back(item);
  }
  items.push_back(caption("effect_text_missile_001.png"));
  rocketOverlay = eng::Menu::create(items);
  rocketOverlay->setPosition(0, 0);
  addChild(rocketOverlay, 0);
}

void GameHudLayer::closeItemRocketPopup() {
  if (!rocketOverlay) return;
  rocketOverlay->removeFromParent(true);
  rocketOverlay = nullptr;
}

// The press on a lane is what spends the repair item. The stock is tested again because the count
// could differ from when the mode was switched on.
void GameHudLayer::onRepairItem(eng::Object* laneButton) {
  auto* button = dynamic_cast<eng::Node*>(laneButton);
  if (battleEnded() || !button) return;
  UserData* user = UserData::getInstance();
  if (user->getitem1() < 1) {
    showMessage(kNoItemMessage[0]);
  } else {
    const int lane = button->tag();
    actionItemRepair(lane);
    DataGameSetup::sharedDataGameSetup()->setITEM_REPAIR_X(lane);
    user->setitem1(user->getitem1() - 1);
    showCount(kItemRepair);
    reportItem("id_item_1");
  }
  // Runs with or without an item left, so the lane buttons go away in both cases. The lane was
  // read beforehand, while the button was still in its menu.
  setItemRepair(false);
}

void GameHudLayer::onRocketItem(eng::Object* laneButton) {
  auto* button = dynamic_cast<eng::Node*>(laneButton);
  if (battleEnded() || !button) return;
  // The tag is read before setItemRocket(false) removes the menu that holds the pressed button.
  actionItemRocket(button->tag());
  setItemRocket(false);
  UserData* user = UserData::getInstance();
  user->setitem2(user->getitem2() - 1);
  showCount(kItemRocket);
  reportItem("id_item_2");
  playEffect("Sound/battle_se_rocket_001.mp3");
}

// Hands the lane to the scene, then closes the tab and resumes the battle, so the shot plays out
// on a running field. A repair leaves the tab as it is.
void GameHudLayer::actionItemRocket(int lane) {
  if (GameScene* battle = scene()) battle->readyRocket(lane);
  itemTab->setShow(false);
  pauseBattle(false);
}
