// Checks the six data tables against everything their readers rely on, and lists what breaks it.
#pragma once

#include <json/json.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::datacheck {

enum class Rule {
  TableShape,             // a table is not a JSON array
  StageRowShape,          // a stage row is not an array of 8 integers
  StageNumberRange,       // a stage row names a stage outside 1 to 160
  StageMissing,           // a stage 1 to 160 has no row
  StageRowsDisagree,      // rows of one stage differ in mission, limits or crown
  MissionNotWinnable,     // a mission type that no battle can win
  SpawnTurnZero,          // a row that is never spawned
  BossRowCount,           // a boss mission without exactly one boss row
  BossNotOnField,         // a boss row that does not stand on the field from the start
  LimitUnreachable,       // a limit of 0, or monsters that come after the limit of a kill-all mission
  MonsterNumberRange,     // a monster number outside 1 to 55 or past the end of the monster table
  MonsterTableSize,       // the monster table does not hold monsters 1 to 55
  MonsterNumberMismatch,  // "DATAENEMY_NO" differs from the row's place
  MonsterHp,              // hit points below 1
  MonsterClass,           // class outside 1 to 4
  MonsterSize,            // size other than 1 or 2
  MonsterImageFormat,     // "IMG_FORMAT" without exactly one integer conversion
  MonsterCollect,         // "DATAENEMY_COLLECT" missing or negative
  FenceTableSize,         // fewer rows than the shop's fence levels 1 to 6
  FenceHp,                // fence hit points below 1
  FenceImageFormat,       // fence "IMG_FORMAT" without exactly one integer conversion
  FencePrice,             // "DATAFENCE_GOLD" or "DATAFENCE_UPGRADE" missing or negative
  AttackTableEmpty,       // no attack row
  AttackValue,            // "USER_DATA_ATK" below 1
  InfinityEmpty,          // no infinity row or no monster in all its counts
  InfinityCount,          // "INFINITY_MONSTER_CNT" missing or negative
  InfinityGroupLength,    // 20 or more adjacent rows with one "INFINITY_PERIOD"
  StringEntryMissing,     // a used string index without an entry holding a "STR_ENG" text
  StringPlaceholders,     // a used string whose conversions differ from what its screen fills
};

struct Violation {
  Rule rule;
  std::string detail;
};

// The parsed JSON documents of the six tables.
struct Tables {
  Json::Value stage;
  Json::Value monster;
  Json::Value fence;
  Json::Value atk;
  Json::Value infinity;
  Json::Value string;
};

// One string index that a screen shows: its printf conversions in order ("" for a plain text,
// "d" one int, "ds" an int then a text, ...) and what it is for.
struct StringUse {
  int index;
  const char* conversions;
  const char* purpose;
};

// Every string index that the screens show.
const std::vector<StringUse>& stringUses();

// The conversions of a printf format ("%03d" gives "d", "%s %ld" gives "sl"; "%%" gives nothing),
// or nothing when the format is malformed or uses a conversion that no caller fills ("%*d", "%n").
std::optional<std::string> conversionsOf(std::string_view format);

// Every violation of the tables, in table order.
std::vector<Violation> checkTables(const Tables& tables);

// Name of a rule for messages.
const char* ruleName(Rule rule);

}  // namespace tw::datacheck
