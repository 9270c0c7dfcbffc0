/*
 * Holds the player's progress, stock, farm and settings in memory and mirrors them in the
 * key-value store. The constructor loads the fields through init, and from then on most setters
 * change the field and its stored key together. Stage records are kept per stage and per game
 * mode, and the indexed getters and setters pick the current mode. A few getters read the store
 * again instead of relying on memory. initData puts starting values in memory, and setUserData
 * writes the fields out in one go. A new saved field therefore needs a place in init, initData and
 * setUserData.
 */
#include "Data/UserData.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Data/DataGameSetup.h"
#include "Data/TableLookup.h"
#include "Data/UserDataKeys.h"
#include "Data/killRewardData.h"
#include "Utils/NumberText.h"
#include "Utils/UserEncrytionUtil.h"
#include "eng/log.h"
#include "eng/reset_hooks.h"

namespace K = UserDataKeys;
using Store = UserEncrytionUtil;

UserData* UserData::m_spUserData = nullptr;

namespace {

bool inRange(int index, int size) { return index >= 0 && index < size; }

// Reports a caller's index outside its table once per call; the value is then neither read nor kept.
bool checkIndex(const char* operation, int index, int size) {
  if (inRange(index, size)) return true;
  eng::log("UserData::%s index %d is outside 0..%d; ignored", operation, index, size - 1);
  return false;
}

// Makes a copy that belongs to the caller, with null turned into an empty text. The setters put it
// into their pointer field and then release the reference from new, which leaves the field as the
// owner.
eng::Text* copyText(const eng::Text* text) { return new eng::Text(text ? text->str() : std::string()); }

// Experience walk: level 1 needs 407; each further level L needs L^3.4 + 400.5 truncated, where
// 3.4 is the single-precision constant widened to double.
struct ExpWalk {
  int level;
  int need;
  // Experience gathered inside the current level; it may equal need, because the walk goes on only
  // when it is greater.
  std::int32_t rest;
};

// Derives level and progress from the experience total alone. A total of 1000 pays 407 for level 1
// and 411 for level 2, which leaves level 3 with need 442 and rest 182. A total of exactly 407 is
// still level 1, and 408 is level 2 with rest 1. A zero or negative total stays at level 1.
ExpWalk walkExp(std::int32_t total) {
  ExpWalk w{1, 407, total};
  while (w.rest > w.need) {
    w.rest -= w.need;
    ++w.level;
    double need = (std::pow(static_cast<double>(w.level), static_cast<double>(3.4f)) + 400.0) + 0.5;
    // The limit is tested on the double, because casting a value beyond the int range is
    // undefined.
    w.need = need >= 2147483647.0 ? 2147483647 : static_cast<int>(need);
  }
  return w;
}

}  // namespace

// The first call loads the whole record from the store, since the constructor runs init.
UserData* UserData::getInstance() {
  if (!m_spUserData) {
    m_spUserData = new UserData();
    eng::releaseAtReset(m_spUserData);
  }
  return m_spUserData;
}

UserData::UserData()
    : isGuestMode(false),
      gamemode(0),
      level(1),
      exp(0),
      keyCount{},
      keyMission{},
      lastStage(-1),
      stageClear{},
      stageScore{},
      stageGrade{},
      killMonster{},
      bestScore(0),
      coin(0),
      heart(0),
      heartTime(0),
      item{},
      plant{},
      plantSeed{},
      plantTime{},
      plantDieTime{},
      infinityScore(0),
      oldWeek(-1),
      weeklyReward(0),
      weeklyRewardWeek(-1),
      wallLevel{},
      settingOption(0),
      isSettingSound(true),
      isSettingBackgroundSound(true),
      isSettingSoundEffect(true),
      isPush(true),
      isShowReviewPopup(true),
      isTutorial(false),
      isTutorialItem(false),
      isTutorialPlant(false),
      isStory(false),
      isStarterItem(false),
      rewardTime(0),
      isAppLogin(false),
      isAppBackup(false),
      inviteCount(0),
      missionType(-1),
      missionStage(-1) {
  // The values in the initializer list last only until here; with an empty store, for instance,
  // heart goes from 0 to 5 and coin from 0 to 1000.
  init();
}

// The singleton lives for the process in play; the full write is made by initData(), not here,
// so that tearing the object down (test kit) leaves the store as the setters left it.
UserData::~UserData() = default;

bool UserData::init() {
  // Read before the last stage below, whose key carries the index of the current game mode.
  gamemode = Store::_getIntegerForKey(K::GAMEMODE, 0);
  level = Store::_getIntegerForKey(K::LEVEL, 1);
  exp = Store::_getLongForKey(K::EXP, 0);
  for (int i = 0; i < kGates; ++i) keyCount[i] = Store::_getIntegerForKey(K::indexed(K::KEYCOUNT, i).c_str(), 0);
  for (int i = 0; i < kGates; ++i) keyMission[i] = Store::_getBoolForKey(K::indexed(K::KEYMISSION, i).c_str(), false);
  // Only the current mode's last stage is held in memory, while the stage records below are loaded
  // for both modes.
  lastStage = Store::_getIntegerForKey(K::indexed(K::LASTSTAGE, modeIndex()).c_str(), -1);
  for (int s = 0; s < kStages; ++s) {
    for (int m = 0; m < kModes; ++m) {
      stageClear[s][m] = Store::_getBoolForKey(K::indexed(K::STAGECLEARRECORD, s, m).c_str(), false);
      stageScore[s][m] = Store::_getLongForKey(K::indexed(K::STAGESCORERECORD, s, m).c_str(), 0);
      stageGrade[s][m] = Store::_getIntegerForKey(K::indexed(K::STAGEGRADERECORD, s, m).c_str(), 0);
    }
  }
  for (int n = 0; n < kKillSlots; ++n)
    killMonster[n] = Store::_getIntegerForKey(K::indexed(K::KILLMONSTER, n).c_str(), 0);
  bestScore = Store::_getLongForKey(K::BESTSCORE, 0);
  // The fallbacks from here on are what a player without stored values gets: 1000 coins, 5 hearts
  // and no items. initData uses a larger stock.
  coin = Store::_getIntegerForKey(K::COIN, 1000);
  heart = Store::_getIntegerForKey(K::HEART, 5);
  for (int i = 0; i < kItems; ++i) item[i] = Store::_getIntegerForKey(K::ITEM[i], 0);
  readPlants();
  infinityScore = Store::_getLongForKey(K::INFINITYSCORERECORD, 0);
  oldWeek = Store::_getIntegerForKey(K::OLDWEEK, -1);
  readWeeklyReward();
  missionType = Store::_getIntegerForKey(K::MISSION_TYPE, -1);
  missionStage = Store::_getIntegerForKey(K::MISSION_STAGE, -1);
  for (int i = 0; i < kLanes; ++i) wallLevel[i] = Store::_getIntegerForKey(K::indexed(K::WALLLEVEL, i).c_str(), 1);
  settingOption = Store::_getIntegerForKey(K::SETTIGNOPTION, 0);
  isSettingSound = Store::_getBoolForKey(K::SETTINGSOUND, true);
  isSettingBackgroundSound = Store::_getBoolForKey(K::SETTINGBACKGROUNDSOUND, true);
  isSettingSoundEffect = Store::_getBoolForKey(K::SETTINGSOUNDEFFECT, true);
  isPush = Store::_getBoolForKey(K::SETTINGPUSH, true);
  pushID = eng::Ptr<eng::Text>(new eng::Text(Store::_getStringForKey(K::PUSHID, "null")));
  // The pointer field holds its own reference, so the one from new is given up here; without this
  // the text would never be freed. The other text fields follow the same pattern.
  pushID->release();
  isShowReviewPopup = Store::_getBoolForKey(K::ISSHOWREVIEWPOPUP, true);
  isAppLogin = Store::_getBoolForKey(K::ISAPPLOGIN, false);
  isAppBackup = Store::_getBoolForKey(K::ISAPPBACKUP, false);
  inviteCount = Store::_getIntegerForKey(K::INVITECOUNT, 0);
  lastPlayTime = eng::Ptr<eng::Text>(new eng::Text(Store::_getStringForKey(K::LASTPLAYTIME, "000000")));
  lastPlayTime->release();
  heartTime = Store::_getIntegerForKey(K::HEARTTIME, 600);
  isTutorial = Store::_getBoolForKey(K::ISTUTORIAL, false);
  isTutorialItem = Store::_getBoolForKey(K::ISTUTORIALITEM, false);
  isTutorialPlant = Store::_getBoolForKey(K::ISTUTORIALPLANT, false);
  isStory = Store::_getBoolForKey(K::ISSTORY, false);
  isStarterItem = Store::_getBoolForKey(K::ISSTARTERITEM, false);
  rewardTime = Store::_getDoubleForKey(K::REWARD_TIME, 0);
  userID = eng::Ptr<eng::Text>(new eng::Text(Store::_getStringForKey(K::USERID, "null")));
  userID->release();
  isGuestMode = false;
  // Kill rewards are not read from the store, so the list of pending ones starts empty.
  killRewardList = eng::ObjectArray::create();
  return true;
}

// Loads the pots from the store over whatever memory holds. Without stored values the first pot
// gets 1 and the others 0, the same start that initData sets.
void UserData::readPlants() {
  for (int i = 0; i < kPots; ++i) plant[i] = Store::_getIntegerForKey(K::PLANT[i], i == 0 ? 1 : 0);
  for (int i = 0; i < kPots; ++i) plantSeed[i] = Store::_getIntegerForKey(K::PLANTSEED[i], 0);
  for (int i = 0; i < kPots; ++i) plantTime[i] = Store::_getIntegerForKey(K::PLANTTIME[i], 0);
  for (int i = 0; i < kPots; ++i) plantDieTime[i] = Store::_getIntegerForKey(K::PLANTDIETIME[i], 0);
}

// ---- Indexed getters ----------------------------------------------------------------------

int UserData::getKeyCount(int gate) const { return inRange(gate, kGates) ? keyCount[gate] : 0; }

// A gate outside the table reads as false without a log line; the range test has to come first, as
// it guards the array access.
bool UserData::getKeyMission(int gate) const { return inRange(gate, kGates) && keyMission[gate]; }

bool UserData::getStageClear(int stage) const { return inRange(stage, kStages) && stageClear[stage][modeIndex()]; }

// Gives the score of the current game mode, so the same stage can answer differently after a
// switch of mode.
std::int32_t UserData::getStageScore(int stage) const {
  return inRange(stage, kStages) ? stageScore[stage][modeIndex()] : 0;
}

int UserData::getStageGrade(int stage) const { return inRange(stage, kStages) ? stageGrade[stage][modeIndex()] : 0; }

// Starts from 0, so the result is 0 when no stage has a score above it.
std::int32_t UserData::getGameHighScoreAll() const {
  std::int32_t best = 0;
  for (int s = 0; s < kStages; ++s)
    if (getGameHighScore(s) > best) best = getGameHighScore(s);
  return best;
}

// ---- Values read again ----------------------------------------------------------------------

bool UserData::getisSoundEffect() {
  // Refreshes the field from the store before answering, so a value written there by other means
  // is seen as well. An absent key counts as on.
  isSettingSoundEffect = Store::_getBoolForKey(K::SETTINGSOUNDEFFECT, true);
  return isSettingSoundEffect;
}

bool UserData::getisBackgroundSound() {
  isSettingBackgroundSound = Store::_getBoolForKey(K::SETTINGBACKGROUNDSOUND, true);
  return isSettingBackgroundSound;
}

int UserData::getLastStage() {
  // Read again because the key depends on the game mode: after a switch the field still holds the
  // other mode's stage. The result is -1 when this mode has none stored.
  lastStage = Store::_getIntegerForKey(K::indexed(K::LASTSTAGE, modeIndex()).c_str(), -1);
  return lastStage;
}

int UserData::getWallLevel(int lane) {
  // Reloads every lane, not just the one asked for. A lane without a stored level reads as 1,
  // while a lane outside the table gives 0.
  for (int i = 0; i < kLanes; ++i) wallLevel[i] = Store::_getIntegerForKey(K::indexed(K::WALLLEVEL, i).c_str(), 1);
  return inRange(lane, kLanes) ? wallLevel[lane] : 0;
}

// ---- Setters ----------------------------------------------------------------------------------

void UserData::storeInt(int& slot, const char* key, int v) {
  // The slot is a reference to the field itself, so memory and store receive the same value in one
  // call. Assigning a field directly leaves the stored value behind.
  slot = v;
  Store::_setIntegerForKey(key, v);
}

void UserData::storeBool(bool& slot, const char* key, bool v) {
  slot = v;
  Store::_setBoolForKey(key, v);
}

// Changes the mode only; lastStage keeps the old mode's value until getLastStage or setLastStage
// is called.
void UserData::setgamemode(int v) { storeInt(gamemode, K::GAMEMODE, v); }
// Leaves the experience alone. setCurrentExp calls this with the level it derives, so a level set
// by hand lasts until the next change of experience.
void UserData::setlevel(int v) { storeInt(level, K::LEVEL, v); }
void UserData::setcoin(int v) { storeInt(coin, K::COIN, v); }
void UserData::setheart(int v) { storeInt(heart, K::HEART, v); }
void UserData::setheartTime(int v) { storeInt(heartTime, K::HEARTTIME, v); }
void UserData::setitem1(int v) { storeInt(item[0], K::ITEM[0], v); }
void UserData::setitem2(int v) { storeInt(item[1], K::ITEM[1], v); }
void UserData::setitem3(int v) { storeInt(item[2], K::ITEM[2], v); }
void UserData::setitem4(int v) { storeInt(item[3], K::ITEM[3], v); }
void UserData::setitem5(int v) { storeInt(item[4], K::ITEM[4], v); }
void UserData::setplant1(int v) { storeInt(plant[0], K::PLANT[0], v); }
void UserData::setplant2(int v) { storeInt(plant[1], K::PLANT[1], v); }
void UserData::setplant3(int v) { storeInt(plant[2], K::PLANT[2], v); }
void UserData::setplant1Seed(int v) { storeInt(plantSeed[0], K::PLANTSEED[0], v); }
void UserData::setplant2Seed(int v) { storeInt(plantSeed[1], K::PLANTSEED[1], v); }
void UserData::setplant3Seed(int v) { storeInt(plantSeed[2], K::PLANTSEED[2], v); }
void UserData::setplant1Time(int v) { storeInt(plantTime[0], K::PLANTTIME[0], v); }
void UserData::setplant2Time(int v) { storeInt(plantTime[1], K::PLANTTIME[1], v); }
void UserData::setplant3Time(int v) { storeInt(plantTime[2], K::PLANTTIME[2], v); }
void UserData::setplant1DieTime(int v) { storeInt(plantDieTime[0], K::PLANTDIETIME[0], v); }
void UserData::setplant2DieTime(int v) { storeInt(plantDieTime[1], K::PLANTDIETIME[1], v); }
void UserData::setplant3DieTime(int v) { storeInt(plantDieTime[2], K::PLANTDIETIME[2], v); }
// Replaces the score without comparing, unlike setStageScore, so a caller that wants to keep the
// best must compare first.
void UserData::setinfinityScore(int v) {
  infinityScore = v;
  Store::_setIntegerForKey(K::INFINITYSCORERECORD, v);
}
void UserData::setoldWeek(int v) { storeInt(oldWeek, K::OLDWEEK, v); }

void UserData::setweeklyReward(int coins, int week) {
  // Zero or fewer coins cancel the pending reward, and the week goes back to -1 with it.
  if (coins <= 0) {
    weeklyReward = 0;
    weeklyRewardWeek = -1;
    Store::_setStringForKey(K::WEEKLYREWARD, "");
    return;
  }
  weeklyReward = coins;
  weeklyRewardWeek = week;
  // Both numbers go into one text, so a single write saves them as a pair: 500 coins for week 12
  // become "500 12".
  const std::string text = std::to_string(coins) + " " + std::to_string(week);
  Store::_setStringForKey(K::WEEKLYREWARD, text.c_str());
}

// Clears both fields first, so that each early return leaves no reward pending.
void UserData::readWeeklyReward() {
  weeklyReward = 0;
  weeklyRewardWeek = -1;
  const std::string text = Store::_getStringForKey(K::WEEKLYREWARD, "");
  if (text.empty()) return;
  // Splits at the first space: "500 12" gives "500" and "12". Without a space the whole text is
  // taken as the coins and the week part is empty.
  const std::size_t space = text.find(' ');
  const std::string coins = text.substr(0, space);
  const std::string week = space == std::string::npos ? std::string() : text.substr(space + 1);
  // Both parts are checked before either field is set, so a damaged text cannot leave coins
  // without their week.
  if (!NumberText::isPlainCount(coins) || !NumberText::isPlainCount(week)) {
    eng::log("UserData: the pending weekly reward \"%s\" is damaged; none is pending", text.c_str());
    return;
  }
  weeklyReward = NumberText::toInt(coins);
  weeklyRewardWeek = NumberText::toInt(week);
}
void UserData::setmissionType(int v) { storeInt(missionType, K::MISSION_TYPE, v); }
void UserData::setmissionStage(int v) { storeInt(missionStage, K::MISSION_STAGE, v); }
void UserData::setisAppLogin(bool v) { storeBool(isAppLogin, K::ISAPPLOGIN, v); }
void UserData::setisAppBackup(bool v) { storeBool(isAppBackup, K::ISAPPBACKUP, v); }
void UserData::setisPush(bool v) { storeBool(isPush, K::SETTINGPUSH, v); }
void UserData::setisSettingBackgroundSound(bool v) {
  storeBool(isSettingBackgroundSound, K::SETTINGBACKGROUNDSOUND, v);
}
void UserData::setisSettingSoundEffect(bool v) { storeBool(isSettingSoundEffect, K::SETTINGSOUNDEFFECT, v); }
void UserData::setisTutorial(bool v) { storeBool(isTutorial, K::ISTUTORIAL, v); }
void UserData::setisTutorialItem(bool v) { storeBool(isTutorialItem, K::ISTUTORIALITEM, v); }
void UserData::setisTutorialPlant(bool v) { storeBool(isTutorialPlant, K::ISTUTORIALPLANT, v); }
void UserData::setisStory(bool v) { storeBool(isStory, K::ISSTORY, v); }
void UserData::setisStarterItem(bool v) { storeBool(isStarterItem, K::ISSTARTERITEM, v); }

void UserData::setpushID(const eng::Text* id) {
  // The copy is complete before the field lets go of its old text, so passing in the text that the
  // field already holds works too.
  pushID = copyText(id);
  pushID->release();
  Store::_setStringForKey(K::PUSHID, pushID->c_str());
}

void UserData::setlastPlayTime(const eng::Text* stamp) {
  lastPlayTime = copyText(stamp);
  lastPlayTime->release();
  Store::_setStringForKey(K::LASTPLAYTIME, lastPlayTime->c_str());
}

void UserData::setWallLevel(int lane, int v) {
  if (!checkIndex("setWallLevel", lane, kLanes)) return;
  // The key text is a temporary that lives until the end of this statement, which is long enough
  // for the call; keeping its c_str() in a variable would leave a dangling pointer.
  storeInt(wallLevel[lane], K::indexed(K::WALLLEVEL, lane).c_str(), v);
}

// Can also take a clear back, unlike the score and grade setters, which only go up.
void UserData::setStageClear(int stage, bool clear) {
  if (!checkIndex("setStageClear", stage, kStages)) return;
  const int m = modeIndex();
  storeBool(stageClear[stage][m], K::indexed(K::STAGECLEARRECORD, stage, m).c_str(), clear);
}

void UserData::setKeyCount(int gate, int count) {
  if (!checkIndex("setKeyCount", gate, kGates)) return;
  storeInt(keyCount[gate], K::indexed(K::KEYCOUNT, gate).c_str(), count);
  // Setting a count also marks the gate's mission as done, whatever the count is, even 0.
  storeBool(keyMission[gate], K::indexed(K::KEYMISSION, gate).c_str(), true);
}

void UserData::setStageScore(int stage, std::int32_t score) {
  if (!checkIndex("setStageScore", stage, kStages)) return;
  // Keeps the best score of the current mode: with 1200 held, 900 or another 1200 changes nothing
  // and 1300 replaces it in memory and store.
  if (getStageScore(stage) >= score) return;
  const int m = modeIndex();
  stageScore[stage][m] = score;
  Store::_setLongForKey(K::indexed(K::STAGESCORERECORD, stage, m).c_str(), score);
}

void UserData::setStageGrade(int stage, int grade) {
  if (!checkIndex("setStageGrade", stage, kStages)) return;
  // A grade only rises, by the same rule as the score.
  if (getStageGrade(stage) >= grade) return;
  const int m = modeIndex();
  storeInt(stageGrade[stage][m], K::indexed(K::STAGEGRADERECORD, stage, m).c_str(), grade);
}

void UserData::setLastStage(int index) {
  const std::string key = K::indexed(K::LASTSTAGE, modeIndex());
  // An absent key means no stage of this mode is cleared yet. The value in memory may still be the
  // other mode's after a switch of game mode, and must not hold back this mode's first progress.
  const int stored = Store::_getIntegerForKey(key.c_str(), -1);
  // Memory follows the index in both directions, while the store below only moves forward. With 12
  // stored, index 7 sets memory to 7 and leaves the store at 12; index 13 sets both to 13.
  if (index != stored) lastStage = index;
  if (stored < index) storeInt(lastStage, key.c_str(), index);
}

// ---- Experience, hearts, attack, user id ------------------------------------------------

void UserData::setCurrentExp(std::int32_t total) {
  exp = total;
  Store::_setLongForKey(K::EXP, total);
  setlevel(walkExp(total).level);
}

// The full need of the current level, not the part still missing: 442 for a total of 1000. It is
// derived from exp and does not look at the level field.
int UserData::getNextExp() const { return walkExp(exp).need; }

// The experience already gathered in the current level: 182 for a total of 1000, so 182 of 442 is
// the progress towards the next level.
int UserData::getRemainExp() const { return walkExp(exp).rest; }

int UserData::getheart() {
  // While a reward time is set, hearts never read below 5: 3 becomes 5 and 7 stays. This getter
  // therefore writes to the store as well.
  if (rewardTime > 0 && heart <= 5) setheart(5);
  return heart;
}

int UserData::getAtk() {
  const Json::Value& table = DataGameSetup::sharedDataGameSetup()->atkData;
  const int rows = table.isArray() ? static_cast<int>(table.size()) : 0;
  int row = level - 1;
  // The upper limit is applied before the lower one. With 50 rows, level 60 uses row 49; with an
  // empty table the row becomes -1 and then 0, which the look-up answers with the null row, so the
  // attack is 0.
  if (row >= rows) row = rows - 1;
  if (row < 0) row = 0;
  return TableLookup::intOf(TableLookup::row(table, row), "USER_DATA_ATK");
}

eng::Text* UserData::getUserID() {
  // Saves the id only when it is longer than five characters, which keeps the placeholder "null"
  // from being written here. The returned text still belongs to this object.
  if (userID->length() > 5) Store::_setStringForKey(K::USERID, userID->c_str());
  return userID.get();
}

// Changes memory only; the id reaches the store through getUserID or setUserData.
void UserData::setUserID(const eng::Text* id) {
  userID = copyText(id);
  userID->release();
}

void UserData::setKeyMission() {
  const int current = modeIndex();
  // Both modes' progress comes from the store, because lastStage covers just one of them. The mode
  // index is 0 or 1, so 1 - current is the other mode.
  const int a = Store::_getIntegerForKey(K::indexed(K::LASTSTAGE, current).c_str(), -1);
  const int b = Store::_getIntegerForKey(K::indexed(K::LASTSTAGE, 1 - current).c_str(), -1);
  // The numbers are stage indexes counted from 0, so 19 means twenty stages. The first three gates
  // look at the current mode only, and the later ones need progress in both: a = 85 and b = 20
  // open gates 0 to 3.
  const bool open[kGates] = {a >= 19,
                             a >= 39,
                             a >= 59,
                             a >= 79 && b >= 19,
                             a >= 99 && b >= 39,
                             a >= 119 && b >= 59,
                             a >= 139 && b >= 79,
                             a >= 159 && b >= 79};
  for (int gate = 0; gate < kGates; ++gate)
    if (open[gate]) storeBool(keyMission[gate], K::indexed(K::KEYMISSION, gate).c_str(), true);
}

// Drops the pot values in memory in favour of the stored ones, so pot changes that were not saved
// are lost.
void UserData::setPlantDataWithClient() { readPlants(); }

void UserData::setUserData() {
  // Marks the first full write as made, so that a later initData leaves the store alone.
  Store::_setBoolForKey(K::STARTER, false);
  Store::_setIntegerForKey(K::GAMEMODE, gamemode);
  Store::_setIntegerForKey(K::LEVEL, level);
  Store::_setLongForKey(K::EXP, exp);
  for (int i = 0; i < kGates; ++i) Store::_setIntegerForKey(K::indexed(K::KEYCOUNT, i).c_str(), keyCount[i]);
  for (int i = 0; i < kGates; ++i) Store::_setBoolForKey(K::indexed(K::KEYMISSION, i).c_str(), keyMission[i]);
  // Writes the current mode's key only; the other mode's last stage stays as stored.
  Store::_setIntegerForKey(K::indexed(K::LASTSTAGE, modeIndex()).c_str(), lastStage);
  for (int s = 0; s < kStages; ++s) {
    for (int m = 0; m < kModes; ++m) {
      Store::_setBoolForKey(K::indexed(K::STAGECLEARRECORD, s, m).c_str(), stageClear[s][m]);
      Store::_setLongForKey(K::indexed(K::STAGESCORERECORD, s, m).c_str(), stageScore[s][m]);
      Store::_setIntegerForKey(K::indexed(K::STAGEGRADERECORD, s, m).c_str(), stageGrade[s][m]);
    }
  }
  for (int n = 0; n < kKillSlots; ++n) Store::_setIntegerForKey(K::indexed(K::KILLMONSTER, n).c_str(), killMonster[n]);
  Store::_setLongForKey(K::BESTSCORE, bestScore);
  Store::_setIntegerForKey(K::COIN, coin);
  Store::_setIntegerForKey(K::HEART, heart);
  for (int i = 0; i < kItems; ++i) Store::_setIntegerForKey(K::ITEM[i], item[i]);
  for (int i = 0; i < kPots; ++i) Store::_setIntegerForKey(K::PLANT[i], plant[i]);
  for (int i = 0; i < kPots; ++i) Store::_setIntegerForKey(K::PLANTSEED[i], plantSeed[i]);
  for (int i = 0; i < kPots; ++i) Store::_setIntegerForKey(K::PLANTTIME[i], plantTime[i]);
  for (int i = 0; i < kPots; ++i) Store::_setIntegerForKey(K::PLANTDIETIME[i], plantDieTime[i]);
  Store::_setLongForKey(K::INFINITYSCORERECORD, infinityScore);
  Store::_setIntegerForKey(K::OLDWEEK, oldWeek);
  Store::_setIntegerForKey(K::MISSION_TYPE, missionType);
  Store::_setIntegerForKey(K::MISSION_STAGE, missionStage);
  for (int i = 0; i < kLanes; ++i) Store::_setIntegerForKey(K::indexed(K::WALLLEVEL, i).c_str(), wallLevel[i]);
  Store::_setIntegerForKey(K::SETTIGNOPTION, settingOption);
  Store::_setBoolForKey(K::SETTINGSOUND, isSettingSound);
  Store::_setBoolForKey(K::SETTINGBACKGROUNDSOUND, isSettingBackgroundSound);
  Store::_setBoolForKey(K::SETTINGSOUNDEFFECT, isSettingSoundEffect);
  Store::_setBoolForKey(K::SETTINGPUSH, isPush);
  Store::_setStringForKey(K::PUSHID, pushID->c_str());
  Store::_setBoolForKey(K::ISSHOWREVIEWPOPUP, isShowReviewPopup);
  Store::_setBoolForKey(K::ISAPPLOGIN, isAppLogin);
  Store::_setBoolForKey(K::ISAPPBACKUP, isAppBackup);
  Store::_setIntegerForKey(K::INVITECOUNT, inviteCount);
  Store::_setStringForKey(K::LASTPLAYTIME, lastPlayTime->c_str());
  Store::_setIntegerForKey(K::HEARTTIME, heartTime);
  Store::_setBoolForKey(K::ISTUTORIAL, isTutorial);
  Store::_setBoolForKey(K::ISTUTORIALITEM, isTutorialItem);
  Store::_setBoolForKey(K::ISTUTORIALPLANT, isTutorialPlant);
  Store::_setBoolForKey(K::ISSTORY, isStory);
  Store::_setBoolForKey(K::ISSTARTERITEM, isStarterItem);
  Store::_setDoubleForKey(K::REWARD_TIME, rewardTime);
  // Written whatever its length, unlike in getUserID.
  Store::_setStringForKey(K::USERID, userID->c_str());
}

// Puts the fields back to a new player's values in memory without going through the setters, so
// the store is untouched until the last line decides.
void UserData::initData() {
  gamemode = 0;
  level = 1;
  exp = 0;
  keyCount.fill(0);
  keyMission.fill(false);
  lastStage = -1;
  for (int s = 0; s < kStages; ++s) {
    for (int m = 0; m < kModes; ++m) {
      stageClear[s][m] = false;
      stageScore[s][m] = 0;
      stageGrade[s][m] = 0;
    }
  }
  killMonster.fill(0);
  bestScore = 0;
  // The starting stock is 100000 coins and 100 of each item, not the 1000 and 0 that init falls
  // back to for absent keys.
  coin = 100000;
  heart = 5;
  item.fill(100);
  plant = {1, 0, 0};
  plantSeed.fill(0);
  plantTime.fill(0);
  plantDieTime.fill(0);
  infinityScore = 0;
  oldWeek = -1;
  missionType = -1;
  missionStage = -1;
  wallLevel.fill(1);
  settingOption = 0;
  isSettingSound = isSettingBackgroundSound = isSettingSoundEffect = isPush = true;
  isShowReviewPopup = true;
  isAppLogin = isAppBackup = false;
  inviteCount = 0;
  heartTime = 600;
  isTutorial = isTutorialItem = isTutorialPlant = isStory = isStarterItem = false;
  rewardTime = 0;
  pushID = new eng::Text("null");
  pushID->release();
  lastPlayTime = new eng::Text("000000");
  lastPlayTime->release();
  userID = new eng::Text("null");
  userID->release();
  // The flag reads as true until setUserData has run once, so the starting values are written on
  // the first run only. After that, a call resets memory and leaves the saved values in place.
  if (Store::_getBoolForKey(K::STARTER, true)) setUserData();
}

// ---- Kill counts and kill rewards ------------------------------------------------------

int UserData::getKillMonster(int n) const { return inRange(n, kKillSlots) ? killMonster[n] : 0; }

// Takes the new total, not an increase. Each full hundred passed earns the monster's collect
// value, gathered into one reward: from 195 to 310 the hundreds go from 1 to 3, so the reward is
// worth twice that value. A lower total earns nothing but is still stored.
void UserData::setKillMonster(int n, int total) {
  if (!checkIndex("setKillMonster", n, kKillSlots)) return;
  // Has to be taken before the new total is stored at the end, or no hundred would ever seem to be
  // passed.
  const int oldHundreds = killMonster[n] / 100;
  const int newHundreds = total / 100;
  if (newHundreds > oldHundreds) {
    // Monster numbers start at 1 and table rows at 0. A number without a row gives the null row
    // and so 0 coins.
    const Json::Value& row = TableLookup::row(DataGameSetup::sharedDataGameSetup()->enemyData, n - 1);
    // Multiplied as long long so that a large value cannot overflow; the result is clamped to the
    // int range when it goes into the reward.
    const long long coins =
        static_cast<long long>(TableLookup::intOf(row, "DATAENEMY_COLLECT")) * (newHundreds - oldHundreds);
    auto* reward = new killRewardData();
    reward->monsterNo = n;
    reward->coins = static_cast<int>(std::clamp<long long>(coins, INT_MIN, INT_MAX));
    // The reward is only queued here, and the coin balance does not change. The list keeps its own
    // reference, so the one from new is released next.
    killRewardList->add(reward);
    reward->release();
  }
  storeInt(killMonster[n], K::indexed(K::KILLMONSTER, n).c_str(), total);
}
