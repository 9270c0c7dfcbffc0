// Every persisted value of the player, served from memory and written through at once.
#pragma once

#include <json/value.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "eng/object.h"
#include "eng/object_array.h"
#include "eng/ptr.h"
#include "eng/text.h"

// Singleton made on the first getInstance(); it reads every "USER_DATA_" key once and from then on
// memory is the truth: each setter keeps its value and stores it at once through
// UserEncrytionUtil. Stage records and the last stage are kept per game mode (0 time, 1 turn); a
// game mode outside 0 and 1 reads the mode-0 records. Indexes outside the tables (gate 0-7, lane
// 0-6, stage index 0-159, kill slot 0-55) read as 0 or false and are not written.
class UserData : public eng::Object {
 public:
  static constexpr int kGates = 8;
  static constexpr int kStages = 160;
  static constexpr int kModes = 2;
  static constexpr int kKillSlots = 56;
  static constexpr int kLanes = 7;
  static constexpr int kPots = 3;
  static constexpr int kItems = 5;
  // Backup file in the writable folder.
  static constexpr const char* kBackupFileName = "userbackup.dat";

  // The singleton; made on the first call (which reads every stored value).
  static UserData* getInstance();

  UserData();
  ~UserData() override;
  // Reads every stored value into memory and starts an empty kill-reward list; always true.
  virtual bool init();

  // ---- Plain values, from memory --------------------------------------------------------------
  int getgamemode() const { return gamemode; }
  int getlevel() const { return level; }
  std::int32_t getCurrentExp() const { return exp; }
  int getcoin() const { return coin; }
  int getitem1() const { return item[0]; }
  int getitem2() const { return item[1]; }
  int getitem3() const { return item[2]; }
  int getitem4() const { return item[3]; }
  int getitem5() const { return item[4]; }
  // Seconds to the next heart when the heart clock last saved.
  int getheartTime() const { return heartTime; }
  // Pot levels (0 no pot, 1-6), seeds (0 none), seconds until ripe, seconds until withered.
  int getplant1() const { return plant[0]; }
  int getplant2() const { return plant[1]; }
  int getplant3() const { return plant[2]; }
  int getplant1Seed() const { return plantSeed[0]; }
  int getplant2Seed() const { return plantSeed[1]; }
  int getplant3Seed() const { return plantSeed[2]; }
  int getplant1Time() const { return plantTime[0]; }
  int getplant2Time() const { return plantTime[1]; }
  int getplant3Time() const { return plantTime[2]; }
  int getplant1DieTime() const { return plantDieTime[0]; }
  int getplant2DieTime() const { return plantDieTime[1]; }
  int getplant3DieTime() const { return plantDieTime[2]; }
  std::int32_t getinfinityScore() const { return infinityScore; }
  int getoldWeek() const { return oldWeek; }
  // The weekly infinity reward a check stored and no one has accepted yet: its coins (0: none
  // pending) and the week whose check stored it (-1: none). Kept out of the backup file.
  int getweeklyReward() const { return weeklyReward; }
  int getweeklyRewardWeek() const { return weeklyRewardWeek; }
  int getmissionType() const { return missionType; }
  int getmissionStage() const { return missionStage; }
  bool getisAppLogin() const { return isAppLogin; }
  bool getisAppBackup() const { return isAppBackup; }
  bool getisPush() const { return isPush; }
  bool getisTutorial() const { return isTutorial; }
  bool getisTutorialItem() const { return isTutorialItem; }
  bool getisTutorialPlant() const { return isTutorialPlant; }
  bool getisStory() const { return isStory; }
  bool getisStarterItem() const { return isStarterItem; }
  bool getisSettingSoundEffect() const { return isSettingSoundEffect; }
  bool getisSettingBackgroundSound() const { return isSettingBackgroundSound; }
  // Remaining free-heart reward time as the server sent it; above 0 while the reward runs.
  double getrewardTime() const { return rewardTime; }
  // Device time stamp of the last background save (decimal text; empty before the first).
  eng::Text* getlastPlayTime() const { return lastPlayTime.get(); }
  // Keys handed in at gate 0-7; whether gate 0-7's key mission is open.
  int getKeyCount(int gate) const;
  bool getKeyMission(int gate) const;
  // Record of stage index 0-159 in the current game mode.
  bool getStageClear(int stage) const;
  std::int32_t getStageScore(int stage) const;
  int getStageGrade(int stage) const;
  std::int32_t getGameHighScore(int stage) const { return getStageScore(stage); }
  // Best stage score of the current game mode, 0 when none.
  std::int32_t getGameHighScoreAll() const;

  // ---- Values read again from the store first ---------------------------------------------
  // Sound-effect setting (default on); asked before every effect sound.
  bool getisSoundEffect();
  // Music setting (default on).
  bool getisBackgroundSound();
  // Index of the highest cleared stage of the current mode, -1 for none.
  int getLastStage();
  // Fence level of lane 0-6 (all seven are read again, default 1).
  int getWallLevel(int lane);

  // ---- Setters that store at once -----------------------------------------------------------
  void setgamemode(int v);
  void setlevel(int v);
  void setcoin(int v);
  void setheart(int v);
  void setheartTime(int v);
  void setitem1(int v);
  void setitem2(int v);
  void setitem3(int v);
  void setitem4(int v);
  void setitem5(int v);
  void setplant1(int v);
  void setplant2(int v);
  void setplant3(int v);
  void setplant1Seed(int v);
  void setplant2Seed(int v);
  void setplant3Seed(int v);
  void setplant1Time(int v);
  void setplant2Time(int v);
  void setplant3Time(int v);
  void setplant1DieTime(int v);
  void setplant2DieTime(int v);
  void setplant3DieTime(int v);
  void setinfinityScore(int v);
  void setoldWeek(int v);
  // Stores coins as the pending weekly reward of week, both in one stored value; coins of 0 or
  // less clear it.
  void setweeklyReward(int coins, int week);
  void setmissionType(int v);
  void setmissionStage(int v);
  void setisAppLogin(bool v);
  void setisAppBackup(bool v);
  void setisPush(bool v);
  void setisSettingBackgroundSound(bool v);
  void setisSettingSoundEffect(bool v);
  void setisTutorial(bool v);
  void setisTutorialItem(bool v);
  void setisTutorialPlant(bool v);
  void setisStory(bool v);
  void setisStarterItem(bool v);
  // Keeps a copy of the text (null: empty) and stores it.
  void setpushID(const eng::Text* id);
  void setlastPlayTime(const eng::Text* stamp);
  void setWallLevel(int lane, int level);
  void setStageClear(int stage, bool clear);
  // Sets gate's key count and opens its key mission; both stored.
  void setKeyCount(int gate, int count);

  // ---- Setters that only raise ------------------------------------------------------------
  // Keeps and stores score only when it beats the stage's record in the current mode.
  void setStageScore(int stage, std::int32_t score);
  void setStageGrade(int stage, int grade);
  // The held last stage takes index; the stored one of the current mode only ever rises.
  void setLastStage(int index);

  // ---- Experience, hearts, attack, user id ------------------------------------------------
  // Keeps and stores the total experience and the level it gives.
  void setCurrentExp(std::int32_t total);
  // Experience the current level needs in all (407 at level 1).
  int getNextExp() const;
  // Experience gathered within the current level.
  int getRemainExp() const;
  // Hearts held; while the free-heart reward runs a count of 5 or less is raised to 5 (stored).
  int getheart();
  // Player's attack at the current level from the attack table (last row past the table).
  int getAtk();
  // The social log-in's user id; a read while it is longer than 5 characters also stores it.
  eng::Text* getUserID();
  // Keeps a copy of the id in memory only (null: empty).
  void setUserID(const eng::Text* id);
  // Opens the key missions that both modes' stored last stages allow; each opened one is stored.
  void setKeyMission();
  // Reads the twelve farm keys again.
  void setPlantDataWithClient();
  // Does nothing (the loading scene calls it).
  void setTest() {}
  // Stores every value (the full write), beginning with "USER_DATA_STARTER" false.
  void setUserData();
  // Puts a test profile in memory and, while "USER_DATA_STARTER" reads true, makes the full write.
  void initData();

  // ---- Kill counts and kill rewards ------------------------------------------------------
  // Kill total of monster number n (slot 0-55).
  int getKillMonster(int n) const;
  // Sets monster n's total, queues one reward for the hundreds it passes, stores the total.
  void setKillMonster(int n, int total);
  // The pending kill rewards (killRewardData), oldest first; callers read and remove entries.
  eng::ObjectArray* getMonsterKillReward() const { return killRewardList.get(); }

  // ---- Backup file --------------------------------------------------------------------------
  // Writes "userbackup.dat" in the writable folder from the stored values; false when no file was
  // written (stored values cannot be written, the old file could not be removed, or the new one
  // could not be written).
  bool makeBackupData();
  // Applies a downloaded backup: stores every line into its key and reloads every value. A body
  // whose first three lines are not plain counts is refused: nothing is stored and false returned.
  bool setDataWithRestore(const std::vector<std::uint8_t>* bytes);

  // ---- Player data from the server --------------------------------------------------------
  // Merges the server's player record; experience, level and the last stages are stored at once,
  // the rest is kept in memory.
  void setUserDataWithServer(const Json::Value& player);
  // The farm from the server (the integer 0: a fresh farm), in memory.
  void setPlantDataWithServer(const Json::Value& pots);
  // Stage records of both modes from the server, in memory.
  void setStageDataWithServer(const Json::Value& records);
  // The free-heart reward time from the server, in memory.
  void setInviteRewardTime(const Json::Value& reward);

  // ---- Values never stored ------------------------------------------------------------------
  std::string gameVersion;  // the game's version text from the host
  bool isGuestMode;         // the player started as a guest

 private:
  static UserData* m_spUserData;

  int modeIndex() const { return gamemode == 1 ? 1 : 0; }
  void storeInt(int& slot, const char* key, int v);
  void storeBool(bool& slot, const char* key, bool v);
  void readPlants();
  void readWeeklyReward();
  std::string backupText();
  bool applyBackupLines(const std::vector<std::string>& lines);

  int gamemode;
  int level;
  std::int32_t exp;
  std::array<int, kGates> keyCount;
  std::array<bool, kGates> keyMission;
  int lastStage;
  bool stageClear[kStages][kModes];
  std::int32_t stageScore[kStages][kModes];
  int stageGrade[kStages][kModes];
  std::array<int, kKillSlots> killMonster;
  std::int32_t bestScore;
  int coin;
  int heart;
  int heartTime;
  std::array<int, kItems> item;
  std::array<int, kPots> plant;
  std::array<int, kPots> plantSeed;
  std::array<int, kPots> plantTime;
  std::array<int, kPots> plantDieTime;
  std::int32_t infinityScore;
  int oldWeek;
  int weeklyReward;
  int weeklyRewardWeek;
  std::array<int, kLanes> wallLevel;
  int settingOption;
  bool isSettingSound;
  bool isSettingBackgroundSound;
  bool isSettingSoundEffect;
  bool isPush;
  eng::Ptr<eng::Text> pushID;
  bool isShowReviewPopup;
  bool isTutorial;
  bool isTutorialItem;
  bool isTutorialPlant;
  bool isStory;
  bool isStarterItem;
  double rewardTime;
  eng::Ptr<eng::Text> userID;
  bool isAppLogin;
  bool isAppBackup;
  int inviteCount;
  int missionType;
  int missionStage;
  eng::Ptr<eng::Text> lastPlayTime;
  eng::Ptr<eng::ObjectArray> killRewardList;
};
