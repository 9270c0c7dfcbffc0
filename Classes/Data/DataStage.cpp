/*
 * A new row starts with zero numbers and both flags false.
 */
#include "Data/DataStage.h"

DataStage::DataStage()
    : stage(0), monsterNo(0), spawnTurn(0), missionType(0), isBoss(false), timeLimit(0), turnLimit(0), isCrown(false) {}
