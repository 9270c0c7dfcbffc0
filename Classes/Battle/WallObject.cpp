/*
 * Keeps a fence's hit points, books their changes in the battle score and derives the fence's look
 * from them. setPoint() must come first: until it has made the record, hits, heals and updates do
 * nothing. onHit() and onHeal() change the hit points, and the next update() works out bar fill
 * and picture from the new value. The repair item arrives as a lane number in the shared
 * DataGameSetup, which update() polls.
 */
#include "Battle/WallObject.h"

#include "Battle/BattleEffect.h"
#include "Battle/DataFence.h"
#include "Battle/EnemyMissileObject.h"
#include "Battle/MissileObject.h"
#include "Data/DataGameSetup.h"
#include "Data/TableLookup.h"
#include "eng/progress_bar.h"
#include "eng/sprite.h"

WallObject* WallObject::create(const Json::Value& row) { return createWithRecord<WallObject>(row); }

WallObject::WallObject()
    : state(kStateNew), lastHitTag(-1), pictureIndex(1), body(nullptr), hpBarBack(nullptr), hpBar(nullptr) {}

WallObject::~WallObject() = default;

bool WallObject::init() {
  if (!GameObject::init()) return false;
  subTag = -1;
  state = kStateNew;
  lastHitTag = -1;
  setContentSize(eng::Size(75, 75));
  createObj();
  setObj();
  addObj();
  return true;
}

float WallObject::maxHp() const { return static_cast<float>(TableLookup::intOf(record, "DATAFENCE_HP")); }

void WallObject::createObj() {
  body = eng::Sprite::create();
  hpBarBack = eng::Sprite::createWithSpriteFrameName("game_battle_ui_hpbar_001.png");
  hpBar = eng::ProgressBar::create(eng::Sprite::createWithSpriteFrameName("game_battle_ui_hpbar_002.png"));
  state = kStateStanding;
}

void WallObject::showPicture(int index) {
  pictureIndex = index;
  body->setSpriteFrame(BattleEffect::frameName(imageFormatText, index));
  body->setPosition(body->contentSize().width / 2, body->contentSize().height / 2);
}

void WallObject::setObj() {
  showPicture(1);
  hpBarBack->setPosition(37, 0);
  hpBarBack->setVisible(false);
  hpBar->setType(eng::ProgressBar::Type::Bar);
  hpBar->setMidpoint(eng::Vec2(0, 0));
  hpBar->setBarChangeRate(eng::Vec2(1, 0));
  hpBar->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  hpBar->setPosition(37, 0);
  hpBar->setVisible(false);
}

void WallObject::addObj() {
  addChild(body, 0);
  addChild(hpBarBack, 0);
  addChild(hpBar, 0);
}

// The record has to exist before the cell is stored in it. A second call for the same fence would
// make a new record and count its hit points in the score again.
void WallObject::setPoint(int lane, int row) {
  setDataFence();
  setObj();
  data->lane = lane;
  data->row = row;
}

void WallObject::setDataFence() {
  auto* fresh = new DataFence();
  data = fresh;
  fresh->release();
  data->setWithRow(record);
  BattleEffect::addScore(BattleEffect::cutToInt32(data->hp));
}

void WallObject::setZ(int z) {
  if (parent() && zOrder() != z) parent()->reorderChild(this, z);
}

void WallObject::update(float) {
  if (!data) return;
  setItemReapair();
  displayHpbar();
}

bool WallObject::onHit(GameObject* other) {
  auto* shot = dynamic_cast<EnemyMissileObject*>(other);
  // A shot reported several times in a row counts once, as its tag matches the last one.
  if (!shot || !data || shot->tag() == lastHitTag) return false;
  state = kStateBeingHit;
  lastHitTag = shot->tag();
  const float before = data->hp;
  float after = before - shot->getAtk();
  if (after > 0) {
    BattleEffect::playEffect(lastEffectId, "Sound/game_se_defence_atk_001.mp3");
    actionHit();
    state = kStateStanding;
  } else {
    BattleEffect::playEffect(lastEffectId, "Sound/game_se_defence_atk_002.mp3");
    // Cut to 0 before scoring, so the score loses just what the fence still had: 30 hit points hit
    // by 50 cost 30, not 50.
    after = 0;
    state = kStateDestroyed;
    setZ(kWreckZ);
  }
  BattleEffect::addScore(-static_cast<long long>(BattleEffect::cutToInt32(before - after)));
  data->hp = after;
  return true;
}

void WallObject::onHeal(MissileObject* missile) {
  // A missile cannot heal a destroyed fence; that takes the repair item.
  if (!data || data->hp == 0) return;
  const float full = maxHp();
  const int type = missile ? missile->getType() : 0;
  float heal = type == MissileObject::kTypeCell ? 0.15f * full : type == MissileObject::kTypeSquare ? 0.3f * full : 0;
  // Cuts the heal to what is missing: with a maximum of 200 a square heals 60, but a fence at 170
  // gets 30, and the score gains the same 30.
  if (data->hp + heal >= full) heal = full - data->hp;
  BattleEffect::addScore(BattleEffect::cutToInt32(heal));
  data->hp += heal;
  actionHeal();
}

bool WallObject::isRepairNeed() const { return data && data->hp != maxHp(); }

// The fence in the requested lane resets the request to -1, so it is applied once. This also works
// on a wreck, which stands again and leaves the wreck's drawing order.
void WallObject::setItemReapair() {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  const int lane = setup->getITEM_REPAIR_X();
  if (lane < 0 || lane != data->lane) return;
  setup->setITEM_REPAIR_X(-1);
  const float full = maxHp();
  BattleEffect::addScore(BattleEffect::cutToInt32(full - data->hp));
  data->hp = full;
  state = kStateStanding;
  setZ(0);
}

void WallObject::displayHpbar() {
  const float percent = data->hp / maxHp() * 100;
  hpBar->setPercentage(percent);
  // A fence with 90 of 200 is at 45 percent and shows picture 3. Worked out anew at each update,
  // so a healed or repaired fence gets its better picture back without further calls.
  const int index = percent >= 100 ? 1 : percent >= 50 ? 2 : percent > 0 ? 3 : 4;
  showPicture(index);
}

void WallObject::actionHit() {
  eng::Sprite* spark = BattleEffect::playOnce(this, 0, contentSize().width / 2, contentSize().height / 2, 0.8f,
                                              "fence_%03d.png", 1, 12, 0.3f);
  (void)spark;
}

void WallObject::actionHeal() {
  BattleEffect::playEffect(lastEffectId, "Sound/game_se_puzzle_light_001.mp3");
  BattleEffect::playOnce(this, 0, contentSize().width / 2, contentSize().height / 2, 1.0f, "heal_002_%03d.png", 1, 25,
                         1.0f);
}
