/*
 * Fills a monster's record from its table row and gives it neutral values until then. The boss
 * flag does not come from the table.
 */
#include "Battle/DataEnemy.h"

#include "Data/TableLookup.h"

DataEnemy::DataEnemy()
    : monsterNo(0),
      type(0),
      range(0),
      enemyClass(0),
      hp(0),
      hpPercent(100),
      atk(0),
      movement(0),
      hitTurn(0),
      size(0),
      isBoss(false),
      lane(0),
      row(0) {}

DataEnemy::~DataEnemy() = default;

// Clears isBoss and leaves lane and row alone, so a caller marks a boss after this call, not
// before. Hit points start full, hence the 100 percent.
void DataEnemy::setWithRow(const Json::Value& line) {
  monsterNo = TableLookup::intOf(line, "DATAENEMY_NO");
  type = TableLookup::intOf(line, "DATAENEMY_TYPE");
  range = TableLookup::intOf(line, "DATAENEMY_RANGE");
  name = TableLookup::textOf(line, "DATAENEMY_NAME");
  enemyClass = TableLookup::intOf(line, "DATAENEMY_CLASS");
  hp = static_cast<float>(TableLookup::intOf(line, "DATAENEMY_HP"));
  hpPercent = 100;
  atk = TableLookup::intOf(line, "DATAENEMY_ATK");
  movement = TableLookup::intOf(line, "DATAENEMY_MOVEMENT");
  hitTurn = TableLookup::intOf(line, "DATAENEMY_HITTURN");
  size = TableLookup::intOf(line, "DATAENEMY_SIZE");
  isBoss = false;
  missileImg = TableLookup::textOf(line, "MISSILE_IMG");
}
