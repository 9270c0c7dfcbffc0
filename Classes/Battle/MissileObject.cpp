#include "Battle/MissileObject.h"

#include <cstdio>

#include "Battle/BattleEffect.h"
#include "Battle/DataEnemy.h"
#include "Battle/EnemyObject.h"
#include "Battle/MissileObjectDelegate.h"
#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "eng/actions/actions.h"
#include "eng/log.h"
#include "eng/sprite.h"
#include "eng/texture.h"
#include "eng/widgets/particle_batch_node.h"
#include "eng/widgets/particle_system.h"

namespace {
// Attack factor by kind 1..10 (index 0 and kinds past 10: no factor).
constexpr float kAttackFactor[] = {1.0f, 1.1f, 0.55f, 0.7f, 0.8f, 0.7f, 1.5f, 1.0f, 0.7f, 1.5f * 0.5f, 0.0f};
// Particle files by kind 1..6 and type (cell, square); kind 5 has none, the rocket those of kind 1.
struct ParticleFiles {
  const char* cell[2];
  const char* square[2];
};
const ParticleFiles kParticles[] = {
    {{nullptr, nullptr}, {nullptr, nullptr}},
    {{"particle/RED.plist", "particle/RED_2.plist"}, {"particle/REDS.plist", "particle/REDS_2.plist"}},
    {{"particle/BLUE.plist", "particle/BLUE_2.plist"}, {"particle/BLUES.plist", "particle/BLUES_2.plist"}},
    {{"particle/GREEN.plist", "particle/GREEN_2.plist"}, {"particle/GREENS.plist", "particle/GREENS_2.plist"}},
    {{"particle/ORANGE.plist", "particle/ORANGE_2.plist"}, {"particle/ORANGES.plist", "particle/ORANGES_2.plist"}},
    {{nullptr, nullptr}, {nullptr, nullptr}},
    {{"particle/BLACK.plist", "particle/BLACK_2.plist"}, {"particle/BLACKS.plist", "particle/BLACKS_2.plist"}},
};
constexpr int kParticleZ = 2;
constexpr int kParticleCapacity = 500;

// Trail frames by kind 1..6.
const char* const kTrailFormat[] = {nullptr,
                                    "puzzle_red_%03d.png",
                                    "puzzle_blue_%03d.png",
                                    "puzzle_green_%03d.png",
                                    "puzzle_orange_%03d.png",
                                    "puzzle_red_%03d.png",
                                    "puzzle_black_%03d.png"};
}  // namespace

MissileObject* MissileObject::create(const Json::Value& record) { return createWithRecord<MissileObject>(record); }

MissileObject::MissileObject()
    : delegate(nullptr),
      lastTargetTag(0),
      kind(0),
      missileType(0),
      state(kStateMade),
      pierce(0),
      atk(0),
      image(nullptr) {}

MissileObject::~MissileObject() = default;

bool MissileObject::init() {
  if (!GameObject::init()) return false;
  subTag = -1;
  delegate = nullptr;
  state = kStateMade;
  lastTargetTag = 0;
  setContentSize(eng::Size(75, 75));
  createObj();
  addObj();
  return true;
}

void MissileObject::createObj() { image = eng::Sprite::create(); }

void MissileObject::addObj() { addChild(image); }

void MissileObject::setMissile(int missileKind, int missileTypeValue) {
  kind = missileKind;
  missileType = missileTypeValue;
  setImg();
  pierce = 1;
  setAtk();
  state = kStateCreated;
}

void MissileObject::setAtk() {
  atk = static_cast<float>(UserData::getInstance()->getAtk());
  const int combo = DataGameSetup::sharedDataGameSetup()->getCURRENT_COMBO();
  if (combo >= 2) atk *= static_cast<float>(3 * combo - 3);
  atk *= kind >= 1 && kind <= kKindRocket ? kAttackFactor[kind] : 1.0f;
  if (kind == kKindBlue) pierce = 3;
  if (kind == kKindRocket) {
    pierce = 30;
    atk = 0;
  }
}

void MissileObject::setImg() {
  const float side = missileType == kTypeSquare ? 150 : 75;
  setContentSize(eng::Size(side, side));
  if (kind >= kKindRed && kind <= kKindBlack) {
    char frame[64];
    std::snprintf(frame, sizeof frame, "game_puzzle_ani_%03d_%03d.png", kind, missileType == kTypeSquare ? 14 : 6);
    image->setSpriteFrame(frame);
    image->setPosition(image->contentSize().width / 2, image->contentSize().height / 2);
    eng::log("MissileObject::setImg() == MISSILE_KIND_RANDOM  ||||  %s", frame);
  } else if (kind == kKindRocket) {
    image->setSpriteFrame("battle_effect_roket_002.png");
    image->setPosition(image->contentSize().width / 2, image->contentSize().height / 2);
    eng::log("MissileObject::setImg() == MISSILE_KIND_ROCKET");
  } else {
    setContentSize(eng::Size(75, 20));
    eng::log("MissileObject::setImg() == else");
  }
}

bool MissileObject::flies() const { return (kind >= kKindRed && kind <= kKindBlack) || kind == kKindRocket; }

void MissileObject::update(float) {
  if (state == kStateCreated)
    actionCreating();
  else if (state == kStateFlying && flies())
    moveMissile();
  if (positionY() >= kTopY) finish();
}

void MissileObject::finish() {
  state = kStateFinished;
  stopAllActions();
}

void MissileObject::actionCreating() {
  state = kStateGrowing;
  image->setScale(0.5f);
  image->runAction(
      eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.0f), eng::CallFunc::create([this] { actionCreatingEnd(); })));
}

void MissileObject::actionCreatingEnd() {
  if (state == kStateGrowing) state = kStateFlying;
}

void MissileObject::moveMissile() {
  if (positionY() >= kTopY) {
    finish();
    return;
  }
  if (getActionByTag(kMoveTag)) return;
  actionEffect();
  eng::Action* flight =
      eng::Sequence::create(eng::MoveBy::create(1.1f, eng::Vec2(0, 960)), eng::CallFunc::create([this] { moveEnd(); }));
  flight->setTag(kMoveTag);
  runAction(flight);
}

void MissileObject::moveEnd() { state = kStateFinished; }

void MissileObject::actionEffect() {
  const eng::Vec2 centre = image->position();
  if (kind >= kKindRed && kind <= kKindBlack) {
    const bool square = missileType == kTypeSquare;
    eng::Sprite* trail = eng::Sprite::create();
    trail->setSpriteFrame(BattleEffect::frameName(kTrailFormat[kind], 1));
    trail->setScale(square ? 2.6f : 1.3f);
    trail->setPosition(centre.x, centre.y - (square ? 120 : 60));
    addChild(trail, -1);
    trail->runFramesAndRemove(BattleEffect::animation(kTrailFormat[kind], 1, 18, 0.7f, 2));
  } else if (kind == kKindRocket) {
    auto* loop = eng::Animation::create({"battle_effect_roket_003.png", "battle_effect_roket_002.png"}, 0.1f);
    image->runAction(eng::RepeatForever::create(eng::Animate::create(loop)));
    eng::Sprite* trail = eng::Sprite::create();
    trail->setScale(1.3f);
    trail->setPosition(centre.x, centre.y - 80);
    addChild(trail, 1);
    trail->runFramesAndRemove(BattleEffect::animation("missile_%03d.png", 1, 21, 0.3f, 5));
  }
  const int particleKind = kind == kKindRocket ? kKindRed : kind;
  if (particleKind < kKindRed || particleKind > kKindBlack) return;
  const ParticleFiles& files = kParticles[particleKind];
  for (const char* file : missileType == kTypeSquare ? files.square : files.cell) {
    if (!file) continue;
    eng::ParticleSystem* system = eng::ParticleSystem::create(file);
    if (!system) continue;
    system->setPosition(centre);
    eng::ParticleBatchNode* batch = eng::ParticleBatchNode::createWithTexture(system->texture(), kParticleCapacity);
    batch->addChild(system);
    addChild(batch, kParticleZ);
  }
}

bool MissileObject::onHit(GameObject* target) {
  if (!target || target->tag() == lastTargetTag) return false;
  lastTargetTag = target->tag();
  BattleEffect::addScore(BattleEffect::cutToInt32(atk * kScorePerAttack));
  if (missileType != kTypeSquare) {
    pierce -= 1;
    if (pierce <= 0) finish();
  }
  if ((kind == kKindPurple || kind == kKindBlack) && delegate) {
    auto* monster = dynamic_cast<EnemyObject*>(target);
    if (monster) {
      const DataEnemy* data = monster->getDataEnemy();
      delegate->onMakeSubMissile(this, data->lane, data->row, kind == kKindPurple ? kKindPurpleSub : kKindBlackSub);
    }
  }
  return true;
}

void MissileObject::onHeal(GameObject*) {
  pierce -= 1;
  if (pierce <= 0) finish();
}
