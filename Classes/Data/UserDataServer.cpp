// Merging the player record the game server sends back.
#include <charconv>

#include "Data/TableLookup.h"
#include "Data/UserData.h"
#include "Data/UserDataKeys.h"
#include "Utils/NumberText.h"
#include "Utils/UserEncrytionUtil.h"

namespace K = UserDataKeys;
using Store = UserEncrytionUtil;

namespace {

// A server value read as text: a string as it is, a number as its decimal text, null as the empty
// text, a bool as "true"/"false"; an array, an object or a missing key gives defaultText.
std::string textOf(const Json::Value& value, const char* defaultText) {
  switch (value.type()) {
    case Json::stringValue:
      return value.asString();
    case Json::intValue:
      return std::to_string(value.asLargestInt());
    case Json::uintValue:
      return std::to_string(value.asLargestUInt());
    case Json::realValue: {
      char buf[64];
      // With no format given, to_chars writes the shortest text that reads back as the same
      // double, so 0.1 gives "0.1" and 5.0 gives "5".
      auto result = std::to_chars(buf, buf + sizeof buf, value.asDouble());
      return result.ec == std::errc() ? std::string(buf, result.ptr) : std::string(defaultText);
    }
    case Json::booleanValue:
      return value.asBool() ? "true" : "false";
    case Json::nullValue:
      return std::string();
    default:
      return defaultText;
  }
}

std::string textOf(const Json::Value& record, const char* key, const char* defaultText) {
  // The type test comes first because isMember may only be asked of an object or null. A key that
  // is present but null does not take the default: it goes on and reads as the empty text.
  if (!record.isObject() || !record.isMember(key)) return defaultText;
  return textOf(TableLookup::member(record, key), defaultText);
}

int intOf(const Json::Value& record, const char* key, const char* defaultText) {
  return NumberText::toInt(textOf(record, key, defaultText));
}

// A JSON bool by its value; any other value is true unless its text is "0".
bool flagOf(const Json::Value& value, const char* defaultText) {
  if (value.isBool()) return value.asBool();
  // A real 0.0 is written as "0" and so is false, while null becomes the empty text and is true.
  return textOf(value, defaultText) != "0";
}

bool flagOf(const Json::Value& record, const char* key, const char* defaultText) {
  if (!record.isObject() || !record.isMember(key)) return std::string(defaultText) != "0";
  return flagOf(TableLookup::member(record, key), defaultText);
}

const Json::Value& arrayOf(const Json::Value& record, const char* key) {
  // Static, so the reference returned for a value that is no array outlives the call; loops over
  // it run zero times.
  static const Json::Value empty(Json::arrayValue);
  const Json::Value& value = TableLookup::member(record, key);
  return value.isArray() ? value : empty;
}

}  // namespace

// Single values the record leaves out are reset to their defaults, e.g. level 1 and 5 hearts,
// instead of keeping what the player had; the two lists change only the slots they name.
void UserData::setUserDataWithServer(const Json::Value& player) {
  level = intOf(player, "player_level", "1");
  setCurrentExp(intOf(player, "player_exp", "0"));

  for (const Json::Value& entry : arrayOf(player, "keycount")) {
    const int gate = intOf(entry, "keystage_no", "0");
    // Gates outside the array are dropped. An entry without keystage_no counts for gate 0, and of
    // two entries for one gate the later wins.
    if (gate >= 0 && gate < kGates) keyCount[gate] = intOf(entry, "acceptcount", "0");
  }

  for (int m = 0; m < kModes; ++m) {
    const std::string key = "laststage_" + std::to_string(m);
    int stage = intOf(player, key.c_str(), "-1");
    // The server's stage is one higher than the stored one: 7 becomes 6, and 0 becomes -1, the
    // same as a missing key.
    if (stage >= 0) stage -= 1;
    Store::_setIntegerForKey(K::indexed(K::LASTSTAGE, m).c_str(), stage);
    if (m == modeIndex()) lastStage = stage;
  }

  for (const Json::Value& entry : arrayOf(player, "killenemydata")) {
    const int slot = intOf(entry, "enemy_id", "0");
    if (slot >= 0 && slot < kKillSlots) killMonster[slot] = intOf(entry, "kill_number", "0");
  }

  bestScore = intOf(player, "bestscore", "0");
  heart = intOf(player, "current_heart", "5");
  heartTime = intOf(player, "hearttime", "0");
  isTutorial = flagOf(player, "is_tutorial", "0");
  isTutorialItem = flagOf(player, "is_tutorialitem", "0");
  isTutorialPlant = flagOf(player, "is_tutorialplant", "0");
  inviteCount = intOf(player, "invitecount", "0");
  isStarterItem = flagOf(player, "is_starteritem", "0");
  rewardTime = NumberText::toDouble(textOf(player, "remain_reward_time", "0"));
}

void UserData::setPlantDataWithServer(const Json::Value& pots) {
  if (pots.isNumeric() && pots.asDouble() == 0) {
    // A bare 0 in place of the list resets everything: pot 0 to grade 1, the others to grade 0,
    // and all seeds and times to 0.
    plant = {1, 0, 0};
    plantSeed.fill(0);
    plantTime.fill(0);
    plantDieTime.fill(0);
    return;
  }
  for (int i = 0; i < kPots; ++i) {
    const Json::Value& pot = TableLookup::row(pots, i);
    // Only the first pot defaults to grade 1; missing times become -1 here, not the 0 of the reset
    // above.
    plant[i] = intOf(pot, "plant_grade", i == 0 ? "1" : "0");
    plantSeed[i] = intOf(pot, "seed_grade", "0");
    plantTime[i] = intOf(pot, "harvest_datetime", "-1");
    plantDieTime[i] = intOf(pot, "plantdie_datetime", "-1");
  }
}

void UserData::setStageDataWithServer(const Json::Value& records) {
  for (int m = 0; m < kModes; ++m) {
    const std::string digit = std::to_string(m);
    const Json::Value& clears = arrayOf(records, ("stageclear_" + digit).c_str());
    const Json::Value& scores = arrayOf(records, ("stagescore_" + digit).c_str());
    const Json::Value& grades = arrayOf(records, ("stagegrade_" + digit).c_str());
    // The clear list alone decides how many stages are read, at most kStages; with 3 clears,
    // stages 0 to 2 are set and later ones keep their values.
    const int count = static_cast<int>(clears.size()) < kStages ? static_cast<int>(clears.size()) : kStages;
    for (int i = 0; i < count; ++i) {
      stageClear[i][m] = flagOf(TableLookup::row(clears, i), "0");
      stageScore[i][m] = NumberText::toInt(textOf(TableLookup::row(scores, i), "0"));
      stageGrade[i][m] = NumberText::toInt(textOf(TableLookup::row(grades, i), "0"));
    }
  }
}

void UserData::setInviteRewardTime(const Json::Value& reward) {
  // Writes the same field as setUserDataWithServer, so whichever runs last holds.
  rewardTime = NumberText::toDouble(textOf(reward, "remain_reward_time", "0"));
}
