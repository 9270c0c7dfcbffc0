/*
 * Fills a fence's record from its table row; lane and row start at 0 and are left for the caller
 * to set.
 */
#include "Battle/DataFence.h"

#include "Data/TableLookup.h"

DataFence::DataFence() : number(0), fenceClass(0), hp(0), lane(0), row(0) {}

DataFence::~DataFence() = default;

void DataFence::setWithRow(const Json::Value& line) {
  number = TableLookup::intOf(line, "DATAFENCE_NO");
  name = TableLookup::textOf(line, "DATAFENCE_NAME");
  fenceClass = TableLookup::intOf(line, "DATAFENCE_CLASS");
  hp = static_cast<float>(TableLookup::intOf(line, "DATAFENCE_HP"));
}
