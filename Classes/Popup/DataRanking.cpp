/*
 * Makes and clears one ranking record; -1 marks an unset rank.
 */
#include "Popup/DataRanking.h"

DataRanking* DataRanking::create() { return eng::createObject<DataRanking>(); }

DataRanking::DataRanking() : rank(-1) {}

DataRanking::~DataRanking() {
  userId.reset();
  score.reset();
  rank = -1;
}
