// Small data tables for the UI kit tests: a string table and a monster table of 55 rows.
#pragma once

#include <map>
#include <string>

#include "eng/testkit/test_kit.h"

namespace tw::ui {

// String table of 206 entries "s<n>", with the given entries replaced.
inline void writeStrings(const eng::testkit::TestEnvironment& env, const std::map<int, std::string>& entries) {
  std::string table = "[";
  for (int n = 0; n <= 205; ++n) {
    if (n > 0) table += ",";
    auto it = entries.find(n);
    table += "{\"STR_ENG\":\"" + (it != entries.end() ? it->second : "s" + std::to_string(n)) + "\"}";
  }
  env.writeResource("Data/data_string.json", table + "]");
}

// Monster n: picture pattern "mon_<n>_%03d.png", class 1 (class 4 for 10), collects 10 * n coins.
inline void writeMonsters(const eng::testkit::TestEnvironment& env) {
  std::string table = "[";
  for (int n = 1; n <= 55; ++n) {
    if (n > 1) table += ",";
    table += "{\"DATAENEMY_NO\":" + std::to_string(n) + ",\"DATAENEMY_CLASS\":" + (n == 10 ? "4" : "1") +
             ",\"IMG_FORMAT\":\"mon_" + std::to_string(n) +
             "_%03d.png\",\"DATAENEMY_COLLECT\":" + std::to_string(10 * n) + "}";
  }
  env.writeResource("Data/data_monster.json", table + "]");
}

}  // namespace tw::ui
