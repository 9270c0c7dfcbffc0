// The record of one fence: its fence-table values, current hit points and grid cell.
#pragma once

#include <json/value.h>

#include <string>

#include "eng/object.h"

// Owned by its WallObject; the battlefield reads hit points, lane and row.
class DataFence : public eng::Object {
 public:
  DataFence();
  ~DataFence() override;
  // Fills number, name, class and hit points from a fence-table row (every key defaults to 0, the
  // name to "").
  void setWithRow(const Json::Value& row);

  int number;        // "DATAFENCE_NO"
  std::string name;  // "DATAFENCE_NAME"
  int fenceClass;    // "DATAFENCE_CLASS"
  float hp;          // 0 .. "DATAFENCE_HP"
  int lane;          // 0..6
  int row;           // 22, the fence line
};
