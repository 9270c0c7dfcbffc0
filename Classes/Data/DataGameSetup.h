// The read-only data tables and the state of the game in progress.
#pragma once

#include <json/value.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "eng/object.h"
#include "eng/object_array.h"
#include "eng/ptr.h"
#include "eng/text_dictionary.h"

// Singleton made on the first sharedDataGameSetup() and kept for the process. The tables are parsed
// once and never change; read them through TableLookup (entry n, then a key with a default). The
// game-in-progress values live in memory only.
class DataGameSetup : public eng::Object {
 public:
  // Highest monster number; CURRENT_KILL_COUNT has one slot per number 1..kMonsterCount.
  static constexpr int kMonsterCount = 55;

  // The singleton; made and initialised on the first call.
  static DataGameSetup* sharedDataGameSetup();

  DataGameSetup();
  ~DataGameSetup() override;
  // Sets the defaults, loads the six tables and builds the stage index; always true.
  virtual bool init();

  // Whole file (resolved through the engine's file utilities), or nothing when it cannot be read.
  std::optional<std::string> readData(const char* path);
  // Loaders: true when the file was read and parsed into its member; otherwise it stays empty.
  bool onLoadData();
  bool onLoadEnemyData();
  bool onLoadFenceData();
  bool onLoadAtkData();
  bool onLoadStringData();
  bool onLoadInfinityData();
  bool onLoadDummyNetwork();

  // Builds stageInfo from stageData: stage number text -> array of that stage's rows in file order.
  void setStageInfo();
  // The stage's rows (owned by the index; keep a reference to hold them past the frame), or null.
  eng::ObjectArray* getStageInfo(int stage);
  // Drops the stage index and builds it again with new row objects.
  void initData();
  // String n of the string table ("STR_ENG"); the empty text when missing.
  std::string getString(int n) const;

  // Draws a new infinity spawn list from the infinity wave table.
  void setInfinityInfo();
  // The last infinity spawn list, or null before the first setInfinityInfo().
  eng::ObjectArray* getInfinityInfo() { return infinityInfo.get(); }
  // Coin price of count more of battle item type (1..4), dearer for every piece held; 0 otherwise.
  int getItemPrice(int type, int count);
  // The fence level whose row of the fence table is read for a stored fence level: the level
  // within 1 and the table's rows (1 when the table is empty). The battle and the shop read a
  // level from a restored backup alike.
  int getFenceTableLevel(int level) const;

  // ---- Game in progress ---------------------------------------------------------------------
  int getSTAGE_NUMBER() const { return STAGE_NUMBER; }
  void setSTAGE_NUMBER(int v) { STAGE_NUMBER = v; }
  int getCURRENT_TURN() const { return CURRENT_TURN; }
  void setCURRENT_TURN(int v) { CURRENT_TURN = v; }
  int getCURRENT_COMBO() const { return CURRENT_COMBO; }
  void setCURRENT_COMBO(int v) { CURRENT_COMBO = v; }
  std::int32_t getCURRENT_SCORE() const { return CURRENT_SCORE; }
  void setCURRENT_SCORE(std::int32_t v) { CURRENT_SCORE = v; }
  std::int32_t getACHIEVE1_SCORE() const { return ACHIEVE1_SCORE; }
  void setACHIEVE1_SCORE(std::int32_t v) { ACHIEVE1_SCORE = v; }
  std::int32_t getACHIEVE2_SCORE() const { return ACHIEVE2_SCORE; }
  void setACHIEVE2_SCORE(std::int32_t v) { ACHIEVE2_SCORE = v; }
  std::int32_t getACHIEVE3_SCORE() const { return ACHIEVE3_SCORE; }
  void setACHIEVE3_SCORE(std::int32_t v) { ACHIEVE3_SCORE = v; }
  // Lane 0..6 of the fence the repair item restores, -1 for none.
  int getITEM_REPAIR_X() const { return ITEM_REPAIR_X; }
  void setITEM_REPAIR_X(int v) { ITEM_REPAIR_X = v; }
  // 1 while the wind item waits to be applied.
  int getITEM_WIND() const { return ITEM_WIND; }
  void setITEM_WIND(int v) { ITEM_WIND = v; }
  // Cell (lane, row) the missile item strikes, -1 for none.
  int getITEM_MISSILE_X() const { return ITEM_MISSILE_X; }
  void setITEM_MISSILE_X(int v) { ITEM_MISSILE_X = v; }
  int getITEM_MISSILE_Y() const { return ITEM_MISSILE_Y; }
  void setITEM_MISSILE_Y(int v) { ITEM_MISSILE_Y = v; }
  // Cell (lane, row) the anesthetic item aims at, -1 for none.
  int getITEM_ANESTHETIC_X() const { return ITEM_ANESTHETIC_X; }
  void setITEM_ANESTHETIC_X(int v) { ITEM_ANESTHETIC_X = v; }
  int getITEM_ANESTHETIC_Y() const { return ITEM_ANESTHETIC_Y; }
  void setITEM_ANESTHETIC_Y(int v) { ITEM_ANESTHETIC_Y = v; }
  bool getIS_SET_ITEM_FOOD() const { return IS_SET_ITEM_FOOD; }
  void setIS_SET_ITEM_FOOD(bool v) { IS_SET_ITEM_FOOD = v; }
  bool getSTAGE_TUTORIAL() const { return STAGE_TUTORIAL; }
  void setSTAGE_TUTORIAL(bool v) { STAGE_TUTORIAL = v; }
  // The world map's scroll offset in design points.
  float getSTAGE_OFFSET_Y() const { return STAGE_OFFSET_Y; }
  void setSTAGE_OFFSET_Y(float v) { STAGE_OFFSET_Y = v; }
  // Stage index the map's marker stood on before the latest progress, -1 for none.
  int getBEFORE_LAST_STAGE() const { return BEFORE_LAST_STAGE; }
  void setBEFORE_LAST_STAGE(int v) { BEFORE_LAST_STAGE = v; }
  bool getIS_MODE_FEVER() const { return IS_MODE_FEVER; }
  void setIS_MODE_FEVER(bool v) { IS_MODE_FEVER = v; }
  int getCURRENT_STAR() const { return CURRENT_STAR; }
  // Values below 1 are kept as 0.
  void setCURRENT_STAR(int v) { CURRENT_STAR = v < 1 ? 0 : v; }
  int getIS_SET_ITEM_POWERSHOT_COUNT() const { return IS_SET_ITEM_POWERSHOT_COUNT; }
  // Also keeps whether the count is above 0.
  void setIS_SET_ITEM_POWERSHOT_COUNT(int v) {
    IS_SET_ITEM_POWERSHOT_COUNT = v;
    IS_SET_ITEM_POWERSHOT = v > 0;
  }
  bool getIS_SET_ITEM_POWERSHOT() const { return IS_SET_ITEM_POWERSHOT; }
  bool getIS_POPUP_DAYATTEND() const { return IS_POPUP_DAYATTEND; }
  void setIS_POPUP_DAYATTEND(bool v) { IS_POPUP_DAYATTEND = v; }
  bool getIS_POPUP_STARTER() const { return IS_POPUP_STARTER; }
  void setIS_POPUP_STARTER(bool v) { IS_POPUP_STARTER = v; }

  // ---- Tables (read-only after init) --------------------------------------------------------
  Json::Value stageData;         // "Data/data_stage.json": rows of 8 integers
  Json::Value enemyData;         // "Data/data_monster.json": entry n - 1 is monster number n
  Json::Value fenceData;         // "Data/data_fence.json": entry n - 1 is fence level n
  Json::Value atkData;           // "Data/data_atk.json": entry n - 1 is player level n
  Json::Value stringData;        // "Data/data_string.json": entry n is string n
  Json::Value infinityData;      // "Data/data_infinity.json": infinity wave rows
  Json::Value dummyNetworkData;  // canned replies; never loaded, so always null

  // Kills of the battle in progress by monster number 1..kMonsterCount (slot 0 belongs to none).
  std::array<int, kMonsterCount + 1> CURRENT_KILL_COUNT;

 private:
  bool loadTable(const char* path, const char* loader, Json::Value& into);
  void resetProgress();

  eng::Ptr<eng::TextDictionary> stageInfo;
  eng::Ptr<eng::ObjectArray> infinityInfo;

  int STAGE_NUMBER;
  int CURRENT_TURN;
  int CURRENT_COMBO;
  std::int32_t CURRENT_SCORE;
  std::int32_t ACHIEVE1_SCORE;
  std::int32_t ACHIEVE2_SCORE;
  std::int32_t ACHIEVE3_SCORE;
  int ITEM_REPAIR_X;
  int ITEM_WIND;
  int ITEM_MISSILE_X;
  int ITEM_MISSILE_Y;
  int ITEM_ANESTHETIC_X;
  int ITEM_ANESTHETIC_Y;
  bool IS_SET_ITEM_FOOD;
  bool STAGE_TUTORIAL;
  float STAGE_OFFSET_Y;
  int BEFORE_LAST_STAGE;
  bool IS_MODE_FEVER;
  int CURRENT_STAR;
  int IS_SET_ITEM_POWERSHOT_COUNT;
  bool IS_SET_ITEM_POWERSHOT;
  bool IS_POPUP_DAYATTEND;
  bool IS_POPUP_STARTER;
};
