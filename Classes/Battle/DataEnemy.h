// The record of one monster on the battlefield: its monster-table values, running hit points and
// grid cell.
#pragma once

#include <json/value.h>

#include <string>

#include "eng/object.h"

// Owned by its EnemyObject; the battlefield, the missions, the monster shot and the HUD borrow it.
class DataEnemy : public eng::Object {
 public:
  // Every number 0, texts empty, hit-point percentage 100.
  DataEnemy();
  ~DataEnemy() override;
  // Fills the table values from a monster-table row (integers default 0, texts ""); hit points
  // become "DATAENEMY_HP".
  void setWithRow(const Json::Value& row);

  int monsterNo;           // "DATAENEMY_NO"
  int type;                // "DATAENEMY_TYPE": 1 kind-1 shots, 4 heals, else kind-2 shots
  int range;               // "DATAENEMY_RANGE": rows ahead it looks for a standing fence
  std::string name;        // "DATAENEMY_NAME"
  int enemyClass;          // "DATAENEMY_CLASS" 1..4: fixed damage of rockets and items
  float hp;                // running hit points
  float hpPercent;         // hp / "DATAENEMY_HP" x 100, refreshed every frame
  int atk;                 // "DATAENEMY_ATK": shot strength or heal amount
  int movement;            // "DATAENEMY_MOVEMENT": rows walked per turn
  int hitTurn;             // "DATAENEMY_HITTURN": kept, read by no rule
  int size;                // "DATAENEMY_SIZE": 1 one lane, 2 own lane and the one to its right
  bool isBoss;             // the stage's boss row
  std::string missileImg;  // "MISSILE_IMG": frame of its shots
  int lane;                // 0..6
  int row;                 // 0 spawn line .. 22 fence line; may leave that band
};
