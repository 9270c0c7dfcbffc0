// A missile of the player: made at a board cell (or a field cell for a splash sub-missile), it
// grows in, flies up its lane, scores for every monster it hits and pierces as many as its count
// allows.
#pragma once

#include "Battle/GameObject.h"

namespace eng {
class Sprite;
}

class MissileObjectDelegate;

class MissileObject : public GameObject {
 public:
  // Kinds (after the board's piece kinds).
  static constexpr int kKindRed = 1;
  static constexpr int kKindBlue = 2;
  static constexpr int kKindGreen = 3;
  static constexpr int kKindOrange = 4;
  static constexpr int kKindPurple = 5;
  static constexpr int kKindBlack = 6;
  static constexpr int kKindPlain = 7;
  static constexpr int kKindPurpleSub = 8;
  static constexpr int kKindBlackSub = 9;
  static constexpr int kKindRocket = 10;
  // Types: one cell, one 2 x 2 square.
  static constexpr int kTypeCell = 1;
  static constexpr int kTypeSquare = 2;
  // States.
  static constexpr int kStateMade = 0;
  static constexpr int kStateCreated = 1;
  static constexpr int kStateGrowing = 2;
  static constexpr int kStateFlying = 3;
  static constexpr int kStateFinished = 5;
  // Tag of the flight move.
  static constexpr int kMoveTag = 3;
  // A missile is finished at this height (design points).
  static constexpr float kTopY = 960;
  // Score per point of attack of a hit.
  static constexpr float kScorePerAttack = 20.8f;

  // The create pattern of battle objects; the battlefield passes the integer 0.
  static MissileObject* create(const Json::Value& record);
  MissileObject();
  ~MissileObject() override;
  // No listener, state 0, content 75 x 75, a blank image sprite.
  bool init() override;
  using GameObject::setDelegate;
  // The listener of the splash (not owned; null: none).
  void setDelegate(MissileObjectDelegate* listener) { delegate = listener; }
  // Kind and type, the image, the attack and the pierce; state 1.
  void setMissile(int kind, int type);
  // Missile's side of a monster hit: scores, spends pierce (not a square), asks for the splash.
  bool onHit(GameObject* target) override;
  // Missile's side of healing a fence: spends one pierce.
  void onHeal(GameObject* fence);
  // Grows, flies, and finishes at the top of the screen (dt unused).
  void update(float dt) override;

  int getState() const { return state; }
  float getAtk() const { return atk; }
  int getKind() const { return kind; }
  // The missile's type (1 one cell, 2 a square).
  int getType() override { return missileType; }
  int getPierce() const { return pierce; }
  eng::Sprite* getImage() const { return image; }

 private:
  void createObj();
  void addObj();
  void setImg();
  void setAtk();
  void actionCreating();
  void actionCreatingEnd();
  void moveMissile();
  void moveEnd();
  void actionEffect();
  void finish();
  bool flies() const;

  MissileObjectDelegate* delegate;
  int lastTargetTag;
  int kind;
  int missileType;
  int state;
  int pierce;
  float atk;
  eng::Sprite* image;  // child
};
