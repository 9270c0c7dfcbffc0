// The monster's side of combat: missile hits, element marks, stun, poison, knock-back, the fixed
// damage of the rocket and the items, and the hit animation.
#include "Battle/BattleEffect.h"
#include "Battle/DataEnemy.h"
#include "Battle/EnemyObject.h"
#include "Battle/GameHudLayer.h"
#include "Battle/MissileObject.h"
#include "Data/DataGameSetup.h"
#include "Tutorial/TGameHudLayer.h"
#include "eng/actions/actions.h"
#include "eng/progress_bar.h"
#include "eng/sprite.h"

namespace {
// The full frame is shown from the table's hit points upwards, the hurt frame for anything below;
// setBarFrameByHp chooses.
constexpr const char* kBarFullFrame = "game_battle_ui_hpbar_002.png";
constexpr const char* kBarHurtFrame = "game_battle_ui_hpbar_003.png";
// Icon of each mark 1..4: the element that then strikes hard.
const char* const kElementIcon[] = {nullptr, "element_wind_icon.png", "element_fire_icon.png", "element_earth_icon.png",
                                    "element_water_icon.png"};
// Missile kind that deals x1.8 on each mark 1..4.
constexpr int kCriticalKind[] = {0, MissileObject::kKindGreen, MissileObject::kKindRed, MissileObject::kKindOrange,
                                 MissileObject::kKindBlue};
constexpr float kCriticalFactor = 1.8f;
// Both the mark and its countdown are set together by the colour actions; checkElement takes one
// turn off per call, so a fresh mark goes on the second call.
constexpr int kMarkTurns = 2;
const eng::Color3B kGrey(128, 128, 128);
const eng::Color3B kWhite(255, 255, 255);

// Classes count from 1 and the table from 0, so class 2 reads index 1. A class outside 1..4 gives
// 0, which means no damage and no read past the table.
float byClass(const float (&table)[4], int enemyClass) {
  return enemyClass >= 1 && enemyClass <= 4 ? table[enemyClass - 1] : 0.0f;
}
}  // namespace

float EnemyObject::rocketDamage(int enemyClass) {
  static constexpr float kTable[4] = {100, 300, 400, 1500};
  return byClass(kTable, enemyClass);
}

float EnemyObject::itemDamage(int enemyClass) {
  static constexpr float kTable[4] = {100, 300, 380, 1000};
  return byClass(kTable, enemyClass);
}

float EnemyObject::itemNeighbourDamage(int enemyClass) {
  static constexpr float kTable[4] = {50, 150, 190, 500};
  return byClass(kTable, enemyClass);
}

// Takes the missile's damage, lets its kind add a status, then refreshes the icon and the bar.
// False means nothing was changed: the object is no missile, its tag is the one that hit last, or
// checkDie already answers true.
bool EnemyObject::onHit(GameObject* other) {
  auto* missile = dynamic_cast<MissileObject*>(other);
  // A missile that overlaps the monster for several frames keeps its tag, so it counts once. Only
  // the latest tag is remembered.
  if (!missile || missile->tag() == hitMissileTag) return false;
  if (checkDie()) return false;
  state = kStateHit;
  hitMissileTag = missile->tag();
  const int kind = missile->getKind();
  // Judged by the mark an earlier hit left, so it must be read before the switch, where the colour
  // actions overwrite element. With mark 2, a red missile of attack 50 takes 90 hit points and a
  // blue one 50.
  const float factor = element >= 1 && element <= 4 && kCriticalKind[element] == kind ? kCriticalFactor : 1.0f;
  data->hp -= missile->getAtk() * factor;
  switch (kind) {
    case MissileObject::kKindRed:
      actionRed();
      break;
    case MissileObject::kKindBlue:
      actionBlue();
      break;
    case MissileObject::kKindGreen:
      actionGreen();
      break;
    case MissileObject::kKindOrange:
      actionOrange();
      break;
    case MissileObject::kKindPurple:
    case MissileObject::kKindPurpleSub:
      actionPuple(missile->getAtk());
      break;
    case MissileObject::kKindBlack:
      actionBlack();
      break;
    case MissileObject::kKindRocket:
      actionRocket();
      break;
    default:
      break;
  }
  // Must follow the switch: it clears the mark the colour action has just set, so a critical hit
  // uses up the old mark and leaves no new one.
  if (factor > 1) actionCritical();
  // Asked again because the damage above may have been the last; the hit animation, whose end
  // returns the monster to standing, starts only for a survivor.
  if (!checkDie()) actionHitting();
  setElementIcon();
  setBarFrameByHp();
  return true;
}

void EnemyObject::setBarFrameByHp() {
  // With 200 hit points in the table, 199 left gives 99.5 and so the hurt frame.
  hpBarFrame = data->hp / tableHp() * 100 >= 100 ? kBarFullFrame : kBarHurtFrame;
  hpBar->sprite()->setSpriteFrame(hpBarFrame);
}

void EnemyObject::effectAtCentre(const char* format, int last, float seconds, float scale) {
  const eng::Vec2 c = centre();
  BattleEffect::playOnce(this, 0, c.x, c.y, scale, format, 1, last, seconds);
}

void EnemyObject::actionCritical() {
  element = 0;
  elementTurns = 0;
  eng::Sprite* text = eng::Sprite::createWithSpriteFrameName("effect_text_001_006.png");
  const eng::Vec2 c = centre();
  text->setPosition(c.x, c.y);
  text->setScale(1.5f);
  addChild(text);
  text->runAction(eng::Sequence::create(eng::MoveBy::create(0.5f, eng::Vec2(0, 80)), eng::RemoveSelf::create()));
}

// Mark 1 makes the next green missile critical, as mark 2 does for red, 3 for orange and 4 for
// blue (kCriticalKind). A new mark replaces the old one and restarts its turns.
void EnemyObject::actionRed() {
  element = 1;
  elementTurns = kMarkTurns;
  effectAtCentre("firetest4_%03d.png", 24, 0.7f, sizeScale() * 1.3f);
  playEffect("Sound/game_se_puzzle_fire_001.mp3");
}

void EnemyObject::actionBlue() {
  element = 2;
  elementTurns = kMarkTurns;
  effectAtCentre("watertest_%03d.png", 22, 0.7f, sizeScale() * 1.3f);
  playEffect("Sound/game_se_puzzle_water_001.mp3");
}

void EnemyObject::actionGreen() {
  element = 3;
  elementTurns = kMarkTurns;
  knockBack();
  const eng::Vec2 c = centre();
  eng::Sprite* wind = BattleEffect::playOnce(this, 0, c.x, c.y, sizeScale() * 1.3f, "wind_%03d.png", 1, 34, 1.0f);
  wind->setOpacity(240);
  playEffect("Sound/game_se_puzzle_air_001.mp3");
}

// Throws the monster at least four rows back, towards lower row numbers, and on past occupied
// cells. From row 10 with row 6 taken and row 5 free, n becomes 5: the row is 5 and y grows by
// 105, at 21 per row.
void EnemyObject::knockBack() {
  // The search has no limit of its own; it ends at the first row for which checkFrontObject
  // answers kCellFree.
  int n = 4;
  while (checkFrontObject(data->row - n) != kCellFree) ++n;
  data->row -= n;
  moveTo(positionY() + 21.0f * static_cast<float>(n));
}

// Stuns for two turns and sets mark 4. The earth animation plays on a sprite of its own, and at
// its end actionOrangeEnd puts the last frame on stunOverlay, at the same place and scale, so the
// picture stays until checkDebuff clears it.
void EnemyObject::actionOrange() {
  stunTurns = 2;
  body->setColor(kGrey);
  element = 4;
  elementTurns = kMarkTurns;
  const float s = sizeScale();
  const float w = contentSize().width;
  eng::Sprite* earth = eng::Sprite::create();
  earth->setPosition(w / 2, s * 40);
  earth->setScale(s * 1.1f);
  addChild(earth);
  earth->runFramesAndRemove(BattleEffect::animation("earth_%03d.png", 1, 24, 1.0f), [this] { actionOrangeEnd(); });
  playEffect("Sound/game_se_puzzle_earth_001.mp3");
}

void EnemyObject::actionOrangeEnd() {
  const float s = sizeScale();
  stunOverlay->setSpriteFrame("earth_024.png");
  stunOverlay->setPosition(contentSize().width / 2, s * 40);
  stunOverlay->setScale(s * 1.1f);
}

// Each poison turn costs a quarter of the missile's attack: attack 40 gives 10 a turn, 30 in all.
// Another such hit replaces the damage and restarts the three turns; it does not add up.
void EnemyObject::actionPuple(float missileAtk) {
  poisonDamage = missileAtk * 0.25f;
  poisonTurns = 3;
  body->setColor(kGrey);
  effectAtCentre("darkness_002_%03d.png", 30, 1.0f, 1.0f);
}

// Draws nine explosions in a 3 x 3 grid around the centre. This is only the picture: the damage
// was already taken in onHit.
void EnemyObject::actionBlack() {
  const eng::Vec2 c = centre();
  const float cx = static_cast<float>(static_cast<int>(c.x)), cy = static_cast<float>(static_cast<int>(c.y));
  for (float dx : {-75.0f, 0.0f, 75.0f})
    for (float dy : {22.0f, 0.0f, -22.0f})
      BattleEffect::playOnce(this, 0, cx + dx, cy + dy, sizeScale() * 1.3f, "bomb_%03d.png", 1, 28, 1.0f);
  playEffect("Sound/game_se_puzzle_dark_001.mp3");
}

// The class damage comes on top of the missile's own attack taken in onHit, and before onHit asks
// checkDie again.
void EnemyObject::actionRocket() {
  data->hp -= rocketDamage(data->enemyClass);
  if (data->hp < 0) data->hp = 0;
  effectAtCentre("bomb_%03d.png", 28, 1.0f, sizeScale() * 1.3f);
  playEffect("Sound/battle_se_rocket_002.mp3");
}

// The walk frames are stopped first so that they don't compete with the hit frames. The hop goes
// 10 up and 10 down within the same 0.3 seconds, so the body ends at its old height.
void EnemyObject::actionHitting() {
  body->stopFramesByTag(kWalkTag);
  body->runFrames(bodyAnimation({1, 12, 13, 14, 1}, 0.3f), [this] { actionHittingEnd(); });
  body->runAction(eng::MoveBySteps::create({{0.15f, eng::Vec2(0, 10)}, {0.15f, eng::Vec2(0, -10)}}));
}

void EnemyObject::actionHittingEnd() {
  // A monster that died meanwhile stays dying.
  if (state != kStateDying && state != kStateGone) state = kStateStanding;
}

void EnemyObject::setElementIcon() {
  const float w = contentSize().width, h = contentSize().height;
  // Entry 0 of kElementIcon is null, so no mark must take the other branch.
  if (element >= 1 && element <= 4)
    elementIcon->setSpriteFrame(kElementIcon[element]);
  else
    elementIcon->init();
  elementIcon->setPosition(w / 2 + 28, h);
}

// Poison hurts before its turn is counted, so three turns give three losses.
void EnemyObject::checkDebuff() {
  if (stunTurns > 0) stunTurns -= 1;
  if (poisonTurns > 0) {
    data->hp -= poisonDamage;
    if (!checkDie()) actionHitting();
    poisonTurns -= 1;
  }
  // Stun and poison share the grey colour, so white returns only when both have run out.
  if (stunTurns <= 0 && poisonTurns <= 0) {
    stunOverlay->init();
    body->setColor(kWhite);
  }
}

// Without a mark the count drops to -1 and is set back to 0 here, so it never drifts below zero
// between calls.
void EnemyObject::checkElement() {
  elementTurns -= 1;
  if (elementTurns <= 0) {
    element = 0;
    elementTurns = 0;
  }
  setElementIcon();
}

// Animation and damage both wait for the delay, so the hit points are unchanged until then. The
// result is held at 0 or more.
void EnemyObject::actionItemDamage(float delay, float damage) {
  runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create([this, damage] {
                                    actionHitting();
                                    data->hp -= damage;
                                    if (data->hp < 0) data->hp = 0;
                                  })));
}

void EnemyObject::setItemAnesthetic() {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  const int x = setup->getITEM_ANESTHETIC_X(), y = setup->getITEM_ANESTHETIC_Y();
  // A negative coordinate means no target is waiting.
  if (x < 0 || y < 0 || x != data->lane || y != data->row) return;
  // The monster that is hit clears the target, so a later call does not hurt it again.
  setup->setITEM_ANESTHETIC_X(-1);
  setup->setITEM_ANESTHETIC_Y(-1);
  actionItemDamage(0.5f, itemDamage(data->enemyClass));
}

// The target is left set here, because the monsters around it must read the same cell. With the
// target at lane 3, row 5, a class 2 monster there loses 300 and one at lane 4, row 4 loses 150.
void EnemyObject::setItemMissile() {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  const int x = setup->getITEM_MISSILE_X(), y = setup->getITEM_MISSILE_Y();
  if (x < 0 || y < 0) return;
  const int dx = data->lane - x, dy = data->row - y;
  if (dx == 0 && dy == 0) {
    // The explosion is drawn by the HUD, not as a child of the monster, so the centre is shifted
    // by the monster's position.
    const eng::Vec2 at = position() + centre();
    // Each kind of battle has its own HUD; sharedGameHudLayer would build a normal one if none
    // existed.
    if (setup->getSTAGE_TUTORIAL())
      TGameHudLayer::sharedTGameHudLayer()->onMissilAction(at.x, at.y);
    else
      GameHudLayer::sharedGameHudLayer()->onMissilAction(at.x, at.y);
    actionItemDamage(1.0f, itemDamage(data->enemyClass));
  } else if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) {
    actionItemDamage(1.0f, itemNeighbourDamage(data->enemyClass));
  }
}
