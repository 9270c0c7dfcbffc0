// The HUD's item operations that no button is wired to: the missile and anaesthetic items (a
// rocket aimed at one monster's cell through target buttons) and the roulette item spent without
// the roulette. They follow the rocket's checks, spending and use-item report.
#include <utility>
#include <vector>

#include "Battle/BattleEffect.h"
#include "Battle/BattleLayer.h"
#include "Battle/DataEnemy.h"
#include "Battle/EnemyObject.h"
#include "Battle/GameHudLayer.h"
#include "Battle/GameScene.h"
#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/SlidePopup.h"
#include "UI/UiSound.h"
#include "eng/actions/actions.h"
#include "eng/menu.h"
#include "eng/menu_item_sprite.h"
#include "eng/object_array.h"
#include "eng/sprite.h"

namespace {
constexpr float kFenceY = 408.0f;
// The shot climbs as fast as the player's missiles: 960 points in 1.1 s.
constexpr float kShotSpeed = 960.0f / 1.1f;
constexpr int kNoRocketMessage = 60;
constexpr int kNoRouletteMessage = 62;
constexpr int kRowTag = 100;

eng::Sprite* frame(const char* name) { return eng::Sprite::createWithSpriteFrameName(name); }
}  // namespace

// ---- Target mode ---------------------------------------------------------------------------------

bool GameHudLayer::rocketHeld() {
  UiSound::playButton();
  if (UserData::getInstance()->getitem2() >= 1) return true;
  showMessage(kNoRocketMessage);
  setItemAnesthetic(false);
  return false;
}

void GameHudLayer::onMissile(eng::Object*) {
  if (battleEnded() || !rocketHeld()) return;
  setItemRepair(false);
  setItemSlot(false);
  setItemAnesthetic(!rocketMode);
}

void GameHudLayer::onAnesthetic(eng::Object* sender) { onMissile(sender); }

void GameHudLayer::setItemAnesthetic(bool on) {
  rocketMode = on;
  if (on) {
    rocketButton->selected();
    createItemAnestheticPopup();
  } else {
    rocketButton->unselected();
    closeItemAnestheticPopup();
  }
}

void GameHudLayer::createItemAnestheticPopup() {
  // The target buttons take the rocket's place: one overlay at a time.
  closeItemRocketPopup();
  std::vector<eng::MenuItem*> items;
  BattleLayer* field = battlefield();
  eng::ObjectArray* monsters = field ? field->getEnemyData() : nullptr;
  for (std::size_t i = 0; monsters && i < monsters->count(); ++i) {
    EnemyObject* monster = monsters->atAs<EnemyObject>(i);
    const DataEnemy* data = monster ? monster->getDataEnemy() : nullptr;
    if (!data || data->row < 0) continue;  // behind the spawn line: not on the field yet
    eng::MenuItemSprite* item =
        eng::MenuItemSprite::create(frame("battle_effect_roket_000.png"), frame("battle_effect_roket_000.png"),
                                    [this](eng::Object* sender) { onMissileItem(sender); });
    item->setAnchorPoint(eng::Vec2(0.5f, 0));
    item->setPosition(monster->positionX() + monster->contentSize().width / 2, BattleLayer::rowY(data->row));
    item->setTag(data->lane + kRowTag * data->row);
    items.push_back(item);
  }
  MyMenuItemSprite* caption =
      MyMenuItemSprite::create(frame("effect_text_missile_001.png"), frame("effect_text_missile_001.png"), nullptr);
  caption->setAnchorPoint(eng::Vec2(0, 0));
  caption->setPosition(53, 404);
  caption->setEnabled(false);
  items.push_back(caption);
  rocketOverlay = eng::Menu::create(items);
  rocketOverlay->setPosition(0, 0);
  addChild(rocketOverlay, 0);
}

void GameHudLayer::closeItemAnestheticPopup() { closeItemRocketPopup(); }

// ---- Target buttons ------------------------------------------------------------------------------

bool GameHudLayer::spendTargetShot(eng::Object* targetButton, int& lane, int& row, eng::Vec2& at) {
  auto* button = dynamic_cast<eng::Node*>(targetButton);
  if (battleEnded() || !button) return false;
  setItemAnesthetic(false);
  UserData* user = UserData::getInstance();
  // The mode is only switched on with a rocket held; a direct call with none spends nothing.
  if (user->getitem2() < 1) {
    showMessage(kNoRocketMessage);
    return false;
  }
  lane = button->tag() % kRowTag;
  row = button->tag() / kRowTag;
  at = button->position();
  user->setitem2(user->getitem2() - 1);
  showCount(kItemRocket);
  reportItem("id_item_2");
  // Like the rocket: the tab closes and the battle resumes while the shot flies.
  itemTab->setShow(false);
  pauseBattle(false);
  return true;
}

void GameHudLayer::onMissileItem(eng::Object* targetButton) {
  int lane = 0, row = 0;
  eng::Vec2 at;
  if (spendTargetShot(targetButton, lane, row, at))
    actionItemMissile(lane, row, static_cast<int>(at.x), static_cast<int>(at.y));
}

void GameHudLayer::onAnestheticItem(eng::Object* targetButton) {
  int lane = 0, row = 0;
  eng::Vec2 at;
  if (spendTargetShot(targetButton, lane, row, at)) actionItemAnesthetic(lane, row, static_cast<int>(at.x));
}

// ---- Shots ---------------------------------------------------------------------------------------

void GameHudLayer::flyShot(float x, float y, std::function<void()> then) {
  eng::Sprite* shot = frame("battle_effect_roket_002.png");
  shot->setAnchorPoint(eng::Vec2(0.5f, 0));
  shot->setPosition(x, kFenceY);
  addChild(shot, 0);
  shot->runAction(eng::RepeatForever::create(BattleEffect::animate("battle_effect_roket_%03d.png", 2, 3, 0.2f)));
  const float seconds = y > kFenceY ? (y - kFenceY) / kShotSpeed : 0.0f;
  shot->runAction(eng::Sequence::create(eng::MoveTo::create(seconds, eng::Vec2(x, y)),
                                        eng::CallFunc::create(std::move(then)), eng::RemoveSelf::create()));
  playEffect("Sound/battle_se_rocket_001.mp3");
}

void GameHudLayer::actionItemMissile(int lane, int row, int x, int y) {
  flyShot(static_cast<float>(x), static_cast<float>(y), [this, lane, row] { actionItemMissileEnd(lane, row); });
}

void GameHudLayer::actionItemMissileEnd(int lane, int row) {
  // The monsters on and around the cell take the blast in the battlefield's next step, which
  // then clears the target.
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  setup->setITEM_MISSILE_X(lane);
  setup->setITEM_MISSILE_Y(row);
  if (GameScene* battle = scene()) battle->shakeScene();
}

void GameHudLayer::actionItemAnesthetic(int lane, int row, int x) {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  setup->setITEM_ANESTHETIC_X(lane);
  setup->setITEM_ANESTHETIC_Y(row);
  flyShot(static_cast<float>(x), BattleLayer::rowY(row), [this] { actionItemAnestheticEnd(); });
}

// ---- Roulette item without the roulette ----------------------------------------------------------

void GameHudLayer::onSlot(eng::Object*) {
  if (battleEnded()) return;
  UiSound::playButton();
  UserData* user = UserData::getInstance();
  if (user->getitem4() < 1) {
    showMessage(kNoRouletteMessage);
    return;
  }
  setItemRepair(false);
  setItemRocket(false);
  user->setitem4(user->getitem4() - 1);
  showCount(kItemRoulette);
}
