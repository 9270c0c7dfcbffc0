// A monster's shot: grows in at the monster's cell, drops down its lane and damages the standing
// fence whose centre it covers.
#pragma once

#include "Battle/GameObject.h"

namespace eng {
class Sprite;
}

class DataEnemy;

class EnemyMissileObject : public GameObject {
 public:
  // States.
  static constexpr int kStateMade = 0;
  static constexpr int kStateSet = 1;
  static constexpr int kStateGrowing = 2;
  static constexpr int kStateFlying = 3;
  static constexpr int kStateFinished = 5;
  // Tag of the flight move.
  static constexpr int kMoveTag = 3;
  // The shot is finished once its y falls below this line (design points).
  static constexpr float kEndY = 395;

  // The create pattern of battle objects; the battlefield passes the integer 0.
  static EnemyMissileObject* create(const Json::Value& record);
  EnemyMissileObject();
  ~EnemyMissileObject() override;
  // State 0, content 75 x 75, an empty image sprite.
  bool init() override;
  // Kind, size, the shooter's shot image and attack; state 1.
  void setMissile(int kind, int size, int attack, DataEnemy* shooter);
  // Content 75 x 75 (150 x 150 for size 2); kind 1 shows no image, other kinds the frame.
  void setImg(const char* frame);
  void setObj() {}
  // The shot's side of a fence hit: finished unless of size 2; always true.
  bool onHit(GameObject* fence) override;
  // State 1: grow in; state 3: fly (dt unused).
  void update(float dt) override;

  int getState() const { return state; }
  float getAtk() const { return atk; }
  int getKind() const { return kind; }
  int getSize() const { return size; }
  eng::Sprite* getImage() const { return image; }

 private:
  void createObj();
  void addObj();
  void actionCreating();
  void actionCreatingEnd();
  void moveMissile();

  int kind;
  int size;
  int state;
  float atk;
  eng::Sprite* image;  // child
};
