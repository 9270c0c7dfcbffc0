// One monster on the battlefield: walks down its lane one step per turn, attacks a standing fence
// within reach, shows its hit points, takes the player's missiles and items, dies.
#pragma once

#include <initializer_list>

#include "Battle/GameObject.h"
#include "eng/ptr.h"

namespace eng {
class Action;
class Animation;
class ProgressBar;
class Sprite;
}  // namespace eng

class DataEnemy;

class EnemyObject : public GameObject {
 public:
  // States.
  static constexpr int kStateAppearing = 1;
  static constexpr int kStateStanding = 4;
  static constexpr int kStateAttackPending = 5;
  static constexpr int kStateAttacking = 6;
  static constexpr int kStateHit = 7;
  static constexpr int kStateDying = 8;
  static constexpr int kStateGone = 9;
  // Action tags on the body: the standing loop, the walk.
  static constexpr int kStandTag = 3;
  static constexpr int kWalkTag = 4;
  // Answers of checkFrontObject.
  static constexpr int kCellFree = 0;
  static constexpr int kCellMonster = 1;
  static constexpr int kCellFence = 2;

  // A monster of a monster-table row (the create pattern of battle objects).
  static EnemyObject* create(const Json::Value& row);
  EnemyObject();
  ~EnemyObject() override;
  // The record from the row, counters 0, content size by size, the nodes; state 1.
  bool init() override;
  void setInitData(Json::Value record) override;

  // Stores the grid cell and sets the drawing order to minus the current y.
  void setPoint(int lane, int row);
  DataEnemy* getDataEnemy() const { return data.get(); }
  int getState() const { return state; }
  int getHitMissileTag() const { return hitMissileTag; }
  // The battlefield's answer for (own lane, row); a size-2 monster with its own lane free asks for
  // lane + 1. 0 free, 1 another monster, 2 a standing fence.
  int checkFrontObject(int row);
  // Hit points += amount, at most the table's; the heal effect and sound.
  void healEnemy(int amount);
  // The wind item: six rows back (no cell test).
  void itemWind();
  // A player missile's hit; true when it was taken (the missile then takes its side).
  bool onHit(GameObject* missile) override;
  void actionCreatingEnd() {}
  void actionHealEnd() {}
  // Per-frame step, run by the battlefield in its order (dt unused).
  void update(float dt) override;

  // Drawing order the monster asks for (minus its y); the battlefield adds it there.
  int getWantedZ() const { return wantedZ; }
  // Status of the hit rules.
  int getElement() const { return element; }
  int getElementTurns() const { return elementTurns; }
  int getStunTurns() const { return stunTurns; }
  int getPoisonTurns() const { return poisonTurns; }
  float getPoisonDamage() const { return poisonDamage; }
  // The hit-point bar (its fill follows the hit points every frame) and the frame it shows.
  eng::ProgressBar* getHpBar() const { return hpBar; }
  const char* getHpBarFrame() const { return hpBarFrame; }
  eng::Sprite* getBody() const { return body; }
  eng::Sprite* getElementIcon() const { return elementIcon; }
  eng::Sprite* getStunOverlay() const { return stunOverlay; }

  // Fixed damage by class 1..4 (0 outside): rocket, item on the cell, item next to the cell.
  static float rocketDamage(int enemyClass);
  static float itemDamage(int enemyClass);
  static float itemNeighbourDamage(int enemyClass);

 private:
  // ---- Monster (building, turns, walking, attack) ----
  void setDataEnemy();
  void createObj();
  void setObj();
  void addObj();
  float tableHp() const;
  // The row's hit points, read from the record once (every hit compares with them).
  mutable float tableHp_ = 0;
  mutable bool tableHpRead_ = false;
  bool checkTurnAdd(int turn) const { return turn > lastTurn; }
  void actionCreating();
  void actionStanding();
  void actionMoving();
  void moveEnemy();
  void moveTo(float y);
  void actionAttacking();
  void actionAttackingEnd();
  void actionDie();
  void actionDieEnd();
  void actionBoss();
  void actionHeal();
  void checkPositionY();
  bool checkDie();
  void displayHpbar();
  void setZ(int z);
  // The shared animation of the body frames listed, played with body->runFrames (one lane keeps
  // their order on the body).
  eng::Animation* bodyAnimation(std::initializer_list<int> frames, float seconds);
  void playEffect(const char* file);
  float sizeScale() const;
  eng::Vec2 centre() const;

  // ---- Hits and status effects ----
  void setItemAnesthetic();
  void setItemMissile();
  void checkDebuff();
  void checkElement();
  void actionHitting();
  void actionHittingEnd();
  void setElementIcon();
  void setBarFrameByHp();
  void actionCritical();
  void actionRed();
  void actionBlue();
  void actionGreen();
  void actionOrange();
  void actionOrangeEnd();
  void actionPuple(float missileAtk);
  void actionBlack();
  void actionRocket();
  void knockBack();
  void actionItemDamage(float delay, float damage);
  void effectAtCentre(const char* format, int last, float seconds, float scale);

  eng::Ptr<DataEnemy> data;
  int state;
  int element;
  int elementTurns;
  int stunTurns;
  int poisonTurns;
  float poisonDamage;
  int lastTurn;
  int hitMissileTag;
  int wantedZ;
  bool dying;  // the death animation has been started
  const char* hpBarFrame;
  eng::Sprite* body;
  eng::Sprite* bossOverlay;
  eng::Sprite* stunOverlay;
  eng::Sprite* hpBarBack;
  eng::ProgressBar* hpBar;
  eng::Sprite* elementIcon;
};
