/*
 * Runs a monster's shot as a small state machine: setMissile arms it, the next update starts the
 * growing, the end of that action lets it fly, and a fence hit or the end line finishes it. The
 * object only marks itself finished; the battlefield's step takes it off the field.
 */
#include "Battle/EnemyMissileObject.h"

#include "Battle/DataEnemy.h"
#include "eng/actions/actions.h"
#include "eng/sprite.h"

EnemyMissileObject* EnemyMissileObject::create(const Json::Value& record) {
  return createWithRecord<EnemyMissileObject>(record);
}

EnemyMissileObject::EnemyMissileObject() : kind(0), size(0), state(kStateMade), atk(0), image(nullptr) {}

EnemyMissileObject::~EnemyMissileObject() = default;

bool EnemyMissileObject::init() {
  if (!GameObject::init()) return false;
  subTag = -1;
  state = kStateMade;
  setContentSize(eng::Size(75, 75));
  createObj();
  addObj();
  return true;
}

void EnemyMissileObject::createObj() { image = eng::Sprite::create(); }

void EnemyMissileObject::addObj() { addChild(image); }

void EnemyMissileObject::setMissile(int shotKind, int shotSize, int attack, DataEnemy* shooter) {
  kind = shotKind;
  size = shotSize;
  setImg(shooter ? shooter->missileImg.c_str() : "");
  atk = static_cast<float>(attack);
  state = kStateSet;
}

// Reads kind and size, so setMissile stores both before calling it.
void EnemyMissileObject::setImg(const char* frame) {
  const float side = size == 2 ? 150 : 75;
  setContentSize(eng::Size(side, side));
  if (kind == 1)
    image->init();
  else
    image->setSpriteFrame(frame);
  image->setPosition(side / 2, side / 2);
}

bool EnemyMissileObject::onHit(GameObject*) {
  // A shot of size 2 survives its hits and ends only at kEndY.
  if (size != 2) state = kStateFinished;
  return true;
}

void EnemyMissileObject::update(float) {
  if (state == kStateSet)
    actionCreating();
  else if (state == kStateFlying)
    moveMissile();
}

void EnemyMissileObject::actionCreating() {
  state = kStateGrowing;
  image->setScale(0.2f);
  image->runAction(
      eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.0f), eng::CallFunc::create([this] { actionCreatingEnd(); })));
}

void EnemyMissileObject::actionCreatingEnd() {
  // A fence hit while growing has finished the shot already.
  if (state == kStateGrowing) state = kStateFlying;
}

void EnemyMissileObject::moveMissile() {
  if (positionY() < kEndY) {
    state = kStateFinished;
    return;
  }
  // The tag keeps one move running. It covers 960 points in 1.4 seconds, so a shot from y 870
  // passes kEndY after about 0.7 seconds and the height test, not the move's end, finishes it.
  if (!getActionByTag(kMoveTag)) {
    eng::Action* move = eng::MoveBy::create(1.4f, eng::Vec2(0, -960));
    move->setTag(kMoveTag);
    runAction(move);
  }
}
