/*
 * Runs one monster from its appearance to its death. Each frame update acts on the current state,
 * does the turn's work when a new turn has come, and then brings visibility, death and the
 * hit-point bar up to date. Walking and attacking ask the battlefield, or its tutorial twin, what
 * stands ahead, and shots and heals go back to it. The grid cell in the record changes at once
 * while the node slides after it. At kStateGone the battlefield removes the monster.
 */
#include "Battle/EnemyObject.h"

#include <vector>

#include "Battle/BattleEffect.h"
#include "Battle/BattleLayer.h"
#include "Battle/DataEnemy.h"
#include "Data/DataGameSetup.h"
#include "Data/TableLookup.h"
#include "Tutorial/TBattleLayer.h"
#include "eng/actions/actions.h"
#include "eng/progress_bar.h"
#include "eng/sprite.h"

namespace {
constexpr const char* kBarBackFrame = "game_battle_ui_hpbar_001.png";
constexpr const char* kBarFullFrame = "game_battle_ui_hpbar_002.png";
// Visible band of the field: the fence line to the spawn line.
constexpr float kFenceLineY = 408;
// The same field as BattleLayer's kFenceY, kSpawnY and kRowHeight; if the values differ, a
// monster's row and its y drift apart.
constexpr float kSpawnLineY = 870;
constexpr float kRowHeight = 21;
constexpr float kMoveSeconds = 0.3f;
}  // namespace

EnemyObject* EnemyObject::create(const Json::Value& row) { return createWithRecord<EnemyObject>(row); }

EnemyObject::EnemyObject()
    : state(0),
      element(0),
      elementTurns(0),
      stunTurns(0),
      poisonTurns(0),
      poisonDamage(0),
      lastTurn(-1),
      hitMissileTag(0),
      wantedZ(0),
      dying(false),
      hpBarFrame(kBarFullFrame),
      body(nullptr),
      bossOverlay(nullptr),
      stunOverlay(nullptr),
      hpBarBack(nullptr),
      hpBar(nullptr),
      elementIcon(nullptr) {}

EnemyObject::~EnemyObject() = default;

bool EnemyObject::init() {
  const bool ok = GameObject::init();
  if (!ok) return false;
  // The record comes first because its size picks the content size, from which setObj places the
  // children. Any size other than 1 or 2 leaves the content size as it was.
  setDataEnemy();
  subTag = -1;
  element = elementTurns = stunTurns = poisonTurns = 0;
  poisonDamage = 0;
  lastTurn = -1;
  hitMissileTag = 0;
  if (data->size == 1)
    setContentSize(eng::Size(86, 120));
  else if (data->size == 2)
    setContentSize(eng::Size(172, 240));
  createObj();
  setObj();
  addObj();
  state = kStateAppearing;
  return ok;
}

void EnemyObject::setDataEnemy() {
  auto* fresh = new DataEnemy();
  data = fresh;
  // Gives up the reference from new, so that data alone holds the record.
  fresh->release();
  data->setWithRow(record);
}

float EnemyObject::tableHp() const {
  // displayHpbar asks every frame, so the Json lookup is done once and kept until setInitData
  // brings another record.
  if (!tableHpRead_) {
    tableHp_ = static_cast<float>(TableLookup::intOf(record, "DATAENEMY_HP"));
    tableHpRead_ = true;
  }
  return tableHp_;
}

void EnemyObject::setInitData(Json::Value value) {
  tableHpRead_ = false;
  GameObject::setInitData(std::move(value));
}

float EnemyObject::sizeScale() const { return data->size == 1 ? 1.0f : 1.5f; }

eng::Vec2 EnemyObject::centre() const { return eng::Vec2(contentSize().width / 2, contentSize().height / 2); }

void EnemyObject::createObj() {
  body = eng::Sprite::create();
  body->setSpriteFrame(BattleEffect::frameName(imageFormatText, 1));
  // bossOverlay stays null for other sizes, so each use has to test it or depend on size 2.
  if (data->size == 2) {
    bossOverlay = eng::Sprite::create();
    bossOverlay->setSpriteFrame(BattleEffect::frameName(imageFormatText, 18));
  }
  hpBarBack = eng::Sprite::createWithSpriteFrameName(kBarBackFrame);
  hpBar = eng::ProgressBar::create(eng::Sprite::createWithSpriteFrameName(kBarFullFrame));
  hpBar->setType(eng::ProgressBar::Type::Bar);
  hpBar->setMidpoint(eng::Vec2(0, 0));
  hpBar->setBarChangeRate(eng::Vec2(1, 0));
  hpBar->setPercentage(100);
  stunOverlay = eng::Sprite::create();
  elementIcon = eng::Sprite::create();
}

void EnemyObject::setObj() {
  const float w = contentSize().width, h = contentSize().height;
  body->setAnchorPoint(eng::Vec2(0.5f, 0));
  body->setPosition(w / 2, 0);
  if (bossOverlay) {
    bossOverlay->setAnchorPoint(eng::Vec2(0.5f, 0));
    bossOverlay->setPosition(w / 2, 0);
    actionBoss();
  }
  hpBarBack->setPosition(w / 2, h);
  hpBar->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  hpBar->setPosition(w / 2, h);
  stunOverlay->setPosition(w / 2, h / 2);
  elementIcon->setPosition(w / 2 + 28, h);
}

void EnemyObject::addObj() {
  addChild(body);
  if (bossOverlay) addChild(bossOverlay);
  addChild(hpBarBack);
  addChild(hpBar);
  addChild(stunOverlay);
  addChild(elementIcon);
}

void EnemyObject::actionBoss() {
  auto* loop = eng::Animation::create(BattleEffect::frameNames(imageFormatText, 18, 19), 0.25f);
  bossOverlay->runAction(eng::RepeatForever::create(eng::Animate::create(loop)));
}

void EnemyObject::setPoint(int lane, int row) {
  data->lane = lane;
  data->row = row;
  // Needs the node's position to be set already. Lower on the field means a higher z: y 870 gives
  // -870 and y 408 gives -408, so nearer monsters are drawn in front.
  setZ(static_cast<int>(-positionY()));
}

void EnemyObject::setZ(int z) {
  // The wish is kept even without a parent to apply it. Reordering only on a change spares the
  // parent work, since checkPositionY calls this every frame.
  wantedZ = z;
  if (parent() && zOrder() != z) parent()->reorderChild(this, z);
}

eng::Animation* EnemyObject::bodyAnimation(std::initializer_list<int> frames, float seconds) {
  return BattleEffect::animation(imageFormatText, frames, seconds);
}

void EnemyObject::playEffect(const char* file) { BattleEffect::playEffect(lastEffectId, file); }

int EnemyObject::checkFrontObject(int row) {
  const bool tutorial = DataGameSetup::sharedDataGameSetup()->getSTAGE_TUTORIAL();
  auto ask = [&](int lane) {
    return tutorial ? TBattleLayer::sharedTBattleLayer()->checkFrontObject(this, lane, row)
                    : BattleLayer::sharedBattleLayer()->checkFrontObject(this, lane, row);
  };
  int answer = ask(data->lane);
  // A size 2 monster also covers the lane to its right. That lane is asked only when its own is
  // free, so whatever blocks its own lane decides the answer.
  if (data->size == 2 && answer == kCellFree) answer = ask(data->lane + 1);
  return answer;
}

// ---- Per-frame step ------------------------------------------------------------------------

void EnemyObject::update(float) {
  const int turn = DataGameSetup::sharedDataGameSetup()->getCURRENT_TURN();
  setItemAnesthetic();
  setItemMissile();
  if (state == kStateStanding)
    actionStanding();
  else if (state == kStateAttackPending)
    actionAttacking();
  else if (state == kStateDying && !dying)
    actionDie();
  // The states were handled above, so an attack chosen here starts in the next frame. An appearing
  // monster only comes to stand in its first turn and walks from a later one.
  if (checkTurnAdd(turn)) {
    if (state == kStateAppearing) {
      actionCreating();
    } else if (state == kStateStanding && stunTurns <= 0) {
      actionMoving();
      moveEnemy();
    }
    checkDebuff();
    checkElement();
    lastTurn = turn;
  }
  checkPositionY();
  // Comes after the turn's effects, so hit points they bring to zero are noticed in the same
  // frame.
  checkDie();
  displayHpbar();
}

void EnemyObject::actionCreating() { state = kStateStanding; }

void EnemyObject::actionStanding() {
  // Called every frame while standing; the tag keeps the loop from being started again on top of
  // itself.
  if (body->getActionByTag(kStandTag)) return;
  body->setSpriteFrame(BattleEffect::frameName(imageFormatText, 1));
  body->setAnchorPoint(eng::Vec2(0.5f, 0));
  body->setPosition(contentSize().width / 2, 0);
  eng::Action* loop = eng::RepeatForever::create(
      eng::Sequence::create(eng::ScaleTo::create(0.6f, 1.0f, 1.05f), eng::ScaleTo::create(0.6f, 1.0f, 1.0f)));
  loop->setTag(kStandTag);
  body->runAction(loop);
}

void EnemyObject::actionMoving() {
  if (body->isRunningFrames(kWalkTag)) return;
  body->stopActionByTag(kStandTag);
  body->runFrames(bodyAnimation({1, 4, 1, 7, 1}, 0.5f), {}, kWalkTag);
}

void EnemyObject::moveTo(float y) { runAction(eng::MoveTo::create(kMoveSeconds, eng::Vec2(positionX(), y))); }

void EnemyObject::moveEnemy() {
  if (positionY() < kFenceLineY) {
    state = kStateGone;
    return;
  }
  // A standing fence within range uses up the turn for an attack instead of a walk. With range 3,
  // a monster at row 19 looks at rows 20 to 22 and finds the fence line; from row 18 it does not.
  for (int i = 1; i <= data->range; ++i) {
    if (checkFrontObject(data->row + i) == kCellFence) {
      state = kStateAttackPending;
      return;
    }
  }
  for (int i = 1; i <= data->movement; ++i) {
    if (checkFrontObject(data->row + i) != kCellFree) {
      // Stops just short of the first cell that is not free. From row 5 with movement 3 and row 7
      // taken, i is 2, so it goes one row, 21 points, to row 6; with row 6 taken it stays.
      data->row += i - 1;
      moveTo(positionY() - kRowHeight * static_cast<float>(i - 1));
      return;
    }
  }
  // The row counts at once, so checkGameFail can see the fence line reached before the 0.3 second
  // slide is over.
  data->row += data->movement;
  moveTo(positionY() - kRowHeight * static_cast<float>(data->movement));
}

void EnemyObject::actionAttacking() {
  // Leaving kStateAttackPending at once keeps the next frame from starting a second attack. The
  // shot or heal follows after 0.2 seconds, even if the monster is killed in between.
  state = kStateAttacking;
  body->stopFramesByTag(kWalkTag);
  body->runFrames(bodyAnimation({1, 10, 11, 1}, 0.4f));
  runAction(
      eng::Sequence::create(eng::DelayTime::create(0.2f), eng::CallFunc::create([this] { actionAttackingEnd(); })));
}

void EnemyObject::actionAttackingEnd() {
  const bool tutorial = DataGameSetup::sharedDataGameSetup()->getSTAGE_TUTORIAL();
  if (data->type == 4) {
    if (tutorial)
      TBattleLayer::sharedTBattleLayer()->healEnemy(data->atk);
    else
      BattleLayer::sharedBattleLayer()->healEnemy(data->atk);
  } else {
    // Type 1 fires kind 1, which shows no image; the remaining types fire kind 2 with the frame
    // named in the record.
    const int kind = data->type == 1 ? 1 : 2;
    const int shotSize = data->size == 1 ? 1 : data->size == 2 ? 2 : 0;
    if (tutorial)
      TBattleLayer::sharedTBattleLayer()->createEnemyMissile(data->lane, data->row, kind, shotSize, data->atk,
                                                             data.get());
    else
      BattleLayer::sharedBattleLayer()->createEnemyMissile(data->lane, data->row, kind, shotSize, data->atk,
                                                           data.get());
  }
  // A monster killed while it attacked stays dying.
  if (state != kStateDying && state != kStateGone) state = kStateStanding;
}

void EnemyObject::actionDie() {
  // checkDie sets kStateDying again in every frame until the monster is gone; this flag keeps the
  // death animation from restarting.
  dying = true;
  body->stopFramesByTag(kWalkTag);
  body->runFrames(bodyAnimation({1, 15, 17, 1}, 0.3f), [this] { actionDieEnd(); });
}

void EnemyObject::actionDieEnd() { state = kStateGone; }

void EnemyObject::checkPositionY() {
  const float y = positionY();
  // Both ends belong to the band. hitMonsters passes over hidden monsters, so this also decides
  // whom player missiles can hit.
  setVisible(y >= kFenceLineY && y <= kSpawnLineY);
  setZ(static_cast<int>(-y));
}

bool EnemyObject::checkDie() {
  // Overrides whatever the monster was doing, an attack included. kStateGone is left out so that a
  // finished death is not begun again.
  if (data->hp <= 0 && state != kStateGone) {
    stunTurns = 0;
    poisonTurns = 0;
    state = kStateDying;
    return true;
  }
  return false;
}

void EnemyObject::displayHpbar() {
  const float full = tableHp();
  // With 30 of 120 hit points left this gives 25. A heal or hit shows here only when the monster
  // next updates.
  data->hpPercent = data->hp / full * 100;
  hpBar->setPercentage(data->hpPercent);
}

void EnemyObject::healEnemy(int amount) {
  const float full = tableHp();
  data->hp += static_cast<float>(amount);
  // The amount is in hit points, not percent: 90 of 100 healed by 25 ends at 100.
  if (data->hp > full) data->hp = full;
  setBarFrameByHp();
  actionHeal();
}

void EnemyObject::actionHeal() {
  const eng::Vec2 c = centre();
  BattleEffect::playOnce(this, 0, c.x, c.y - 10, 0.9f, "heal_%03d.png", 1, 20, 0.7f);
  playEffect("Sound/battle_se_heal_001.mp3");
}

void EnemyObject::itemWind() {
  // Six rows of 21 points are the 126 below, so row and y stay in step. From row 2 at y 828 it
  // goes to row -4 at y 954, above the spawn line, where it is hidden until it walks back.
  data->row -= 6;
  moveTo(positionY() + 126);
}
