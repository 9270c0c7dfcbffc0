/*
 * Starts a reward empty: monsterNo 0 names no monster yet.
 */
#include "Data/killRewardData.h"

killRewardData::killRewardData() : monsterNo(0), coins(0) {}

killRewardData::~killRewardData() = default;
