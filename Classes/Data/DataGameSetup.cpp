/*
 * Loads the JSON tables and turns two of them into lists of spawn rows: the stage table into an
 * index by stage number, the infinity table into one randomly drawn list. init() has to load the
 * stage table before setStageInfo() reads it. A table that fails to load stays null, and the list
 * builders treat it as having no rows, so a damaged file gives empty lists instead of stopping the
 * start. The rest prices battle items from the counts held in UserData and limits fence levels to
 * the table.
 */
#include "Data/DataGameSetup.h"

#include <json/reader.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>
#include <vector>

#include "Data/DataStage.h"
#include "Data/MissionType.h"
#include "Data/TableLookup.h"
#include "Data/UserData.h"
#include "eng/file_utils.h"
#include "eng/log.h"
#include "eng/reset_hooks.h"

namespace {
DataGameSetup* s_sharedDataGameSetup = nullptr;

// An infinity group holds at most this many wave rows; a further row of the same period opens the
// next group.
constexpr std::size_t kInfinityGroupSlots = 20;
// Monsters that share one spawn turn in the infinity list.
constexpr int kInfinityBatch = 5;
// Most monsters one wave row may send; a damaged count beyond it would only exhaust memory.
constexpr int kInfinityRowMaxCount = 10000;
}  // namespace

DataGameSetup* DataGameSetup::sharedDataGameSetup() {
  if (!s_sharedDataGameSetup) {
    // The pointer is stored before init(), so code reached from init() that asks for the singleton
    // gets this object instead of making another.
    s_sharedDataGameSetup = new DataGameSetup();
    eng::releaseAtReset(s_sharedDataGameSetup);
    s_sharedDataGameSetup->init();
  }
  return s_sharedDataGameSetup;
}

DataGameSetup::DataGameSetup()
    : CURRENT_KILL_COUNT{},
      STAGE_NUMBER(0),
      CURRENT_TURN(0),
      CURRENT_COMBO(0),
      CURRENT_SCORE(0),
      ACHIEVE1_SCORE(0),
      ACHIEVE2_SCORE(0),
      ACHIEVE3_SCORE(0),
      ITEM_REPAIR_X(-1),
      ITEM_WIND(0),
      ITEM_MISSILE_X(0),
      ITEM_MISSILE_Y(0),
      ITEM_ANESTHETIC_X(-1),
      ITEM_ANESTHETIC_Y(-1),
      IS_SET_ITEM_FOOD(false),
      STAGE_TUTORIAL(false),
      STAGE_OFFSET_Y(0),
      BEFORE_LAST_STAGE(-1),
      IS_MODE_FEVER(false),
      CURRENT_STAR(0),
      IS_SET_ITEM_POWERSHOT_COUNT(0),
      IS_SET_ITEM_POWERSHOT(false),
      IS_POPUP_DAYATTEND(false),
      IS_POPUP_STARTER(false) {}

DataGameSetup::~DataGameSetup() = default;

bool DataGameSetup::init() {
  resetProgress();
  stageData = Json::Value();
  enemyData = Json::Value();
  fenceData = Json::Value();
  atkData = Json::Value();
  stringData = Json::Value();
  infinityData = Json::Value();
  dummyNetworkData = Json::Value();
  infinityInfo = nullptr;
  CURRENT_KILL_COUNT.fill(0);

  onLoadData();
  onLoadEnemyData();
  onLoadFenceData();
  onLoadAtkData();
  onLoadStringData();
  onLoadInfinityData();
  setStageInfo();
  return true;
}

// Leaves turn, scores, stars, missile cell, food and powershot values alone; at start these come
// from the constructor.
void DataGameSetup::resetProgress() {
  STAGE_NUMBER = 0;
  CURRENT_COMBO = 0;
  ITEM_REPAIR_X = -1;
  ITEM_WIND = 0;
  ITEM_ANESTHETIC_X = -1;
  ITEM_ANESTHETIC_Y = -1;
  STAGE_TUTORIAL = false;
  STAGE_OFFSET_Y = 0;
  BEFORE_LAST_STAGE = -1;
  IS_MODE_FEVER = false;
  IS_POPUP_DAYATTEND = false;
  IS_POPUP_STARTER = false;
}

std::optional<std::string> DataGameSetup::readData(const char* path) {
  if (!path) return std::nullopt;
  eng::FileUtils& files = eng::FileUtils::instance();
  std::string full = files.fullPathForFilename(path);
  bool ok = false;
  std::vector<std::uint8_t> bytes = files.getFileData(full, &ok);
  if (!ok) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

// Clears the target first and fills it only after a complete parse, so a failed load leaves a null
// value rather than half a table or the old one.
bool DataGameSetup::loadTable(const char* path, const char* loader, Json::Value& into) {
  into = Json::Value();
  std::optional<std::string> text = readData(path);
  if (!text) {
    eng::log("DataGameSetup::%s cannot read %s", loader, path);
    return false;
  }
  Json::Reader reader;
  Json::Value parsed;
  bool ok = false;
  std::string why;
  try {
    ok = reader.parse(text->data(), text->data() + text->size(), parsed, false);
    if (!ok) why = reader.getFormattedErrorMessages();
  } catch (const std::exception& e) {
    // The reader throws on nesting past its depth limit.
    why = e.what();
  }
  if (!ok) {
    std::replace(why.begin(), why.end(), '\n', ' ');
    eng::log("DataGameSetup::%s %s is not valid JSON: %s", loader, path, why.c_str());
    return false;
  }
  into = std::move(parsed);
  return true;
}

bool DataGameSetup::onLoadData() { return loadTable("Data/data_stage.json", "onLoadData", stageData); }

bool DataGameSetup::onLoadEnemyData() { return loadTable("Data/data_monster.json", "onLoadEnemyData", enemyData); }

bool DataGameSetup::onLoadFenceData() { return loadTable("Data/data_fence.json", "onLoadFenceData", fenceData); }

bool DataGameSetup::onLoadAtkData() { return loadTable("Data/data_atk.json", "onLoadAtkData", atkData); }

bool DataGameSetup::onLoadStringData() { return loadTable("Data/data_string.json", "onLoadStringData", stringData); }

bool DataGameSetup::onLoadInfinityData() {
  return loadTable("Data/data_infinity.json", "onLoadInfinityData", infinityData);
}

bool DataGameSetup::onLoadDummyNetwork() {
  return loadTable("Data/data_dummy_network.json", "onLoadDummyNetwork", dummyNetworkData);
}

// Groups lines by the number in column 0, so a stage's lines need not stand together: lines for 3,
// 4 and 3 give key "3" two rows and key "4" one.
void DataGameSetup::setStageInfo() {
  stageInfo = eng::TextDictionary::create();
  if (!stageData.isArray()) return;
  for (Json::ArrayIndex i = 0; i < stageData.size(); ++i) {
    const Json::Value& line = stageData[i];
    int number = TableLookup::intAt(line, 0);
    std::string key = std::to_string(number);
    auto* rows = stageInfo->findAs<eng::ObjectArray>(key);
    if (!rows) {
      rows = eng::ObjectArray::create();
      stageInfo->set(key, rows);
    }
    auto* row = new DataStage();
    row->stage = number;
    row->monsterNo = TableLookup::intAt(line, 1);
    row->spawnTurn = TableLookup::intAt(line, 2);
    row->missionType = TableLookup::intAt(line, 3);
    row->isBoss = TableLookup::intAt(line, 4) != 0;
    row->timeLimit = TableLookup::intAt(line, 5);
    row->turnLimit = TableLookup::intAt(line, 6);
    row->isCrown = TableLookup::intAt(line, 7) != 0;
    rows->add(row);
    // The array keeps its own reference; this drops the one from new.
    row->release();
  }
}

eng::ObjectArray* DataGameSetup::getStageInfo(int stage) {
  if (!stageInfo) return nullptr;
  return stageInfo->findAs<eng::ObjectArray>(std::to_string(stage));
}

void DataGameSetup::initData() {
  if (stageInfo) stageInfo->removeAll();
  stageInfo = nullptr;
  setStageInfo();
}

std::string DataGameSetup::getString(int n) const {
  return TableLookup::textOf(TableLookup::row(stringData, n), "STR_ENG");
}

// Walks the wave table in groups of neighbouring rows with the same period and draws each group's
// monsters in random order. The turn counter runs on across groups, so a later group spawns after
// an earlier one.
void DataGameSetup::setInfinityInfo() {
  infinityInfo = eng::ObjectArray::create();
  const int rows = infinityData.isArray() ? static_cast<int>(infinityData.size()) : 0;
  int turn = 0;
  struct Slot {
    int monster;
    int remaining;
  };
  std::vector<Slot> slots;
  for (int at = 0; at < rows;) {
    const int period = TableLookup::intOf(TableLookup::row(infinityData, at), "INFINITY_PERIOD");
    slots.clear();
    long total = 0;
    // Takes at least one row per group, so the outer loop moves on.
    do {
      const Json::Value& wave = TableLookup::row(infinityData, at);
      int count = TableLookup::intOf(wave, "INFINITY_MONSTER_CNT");
      // total must equal the sum of the remaining counts, or the draw below could search for ever;
      // a negative count would break that.
      if (count < 0) count = 0;
      if (count > kInfinityRowMaxCount) {
        eng::log("DataGameSetup::setInfinityInfo row %d sends %d monsters; read as %d", at, count,
                 kInfinityRowMaxCount);
        count = kInfinityRowMaxCount;
      }
      slots.push_back({TableLookup::intOf(wave, "INFINITY_MONSTER_NO"), count});
      total += count;
      ++at;
    } while (at < rows && slots.size() < kInfinityGroupSlots &&
             TableLookup::intOf(TableLookup::row(infinityData, at), "INFINITY_PERIOD") == period);

    for (long n = 0; n < total; ++n) {
      // Each batch of five moves the turn on by 3 to 5. Twelve monsters with steps of 4, 3 and 5
      // from turn 0 give five on turn 4, five on 7 and two on 12; the next group opens a new batch
      // rather than filling up this one.
      if (n % kInfinityBatch == 0) turn += 3 + static_cast<int>(lrand48() % 3);
      Slot* slot = nullptr;
      // Draws until a slot still has monsters; while n is below total there is one. Slots are
      // equally likely whatever they have left, so small rows tend to run out early.
      do {
        slot = &slots[static_cast<std::size_t>(lrand48() % static_cast<long>(slots.size()))];
      } while (slot->remaining <= 0);
      --slot->remaining;
      auto* row = new DataStage();
      row->stage = 0;
      row->monsterNo = slot->monster;
      row->spawnTurn = turn;
      row->missionType = MissionType::kKillAll;
      row->isBoss = false;
      row->timeLimit = 0;
      row->turnLimit = 0;
      row->isCrown = false;
      infinityInfo->add(row);
      row->release();
    }
  }
}

int DataGameSetup::getFenceTableLevel(int level) const {
  const int levels = fenceData.isArray() ? static_cast<int>(fenceData.size()) : 0;
  // The inner max keeps the upper bound at 1 or more, as std::clamp needs low <= high. With 30
  // rows, 45 reads as 30 and 0 as 1.
  return std::clamp(level, 1, std::max(levels, 1));
}

int DataGameSetup::getItemPrice(int type, int count) {
  static constexpr long long kBase[] = {500, 1500, 1000, 4000};
  if (type < 1 || type > 4 || count <= 0) return 0;
  UserData* user = UserData::getInstance();
  const int heldByType[] = {user->getitem1(), user->getitem2(), user->getitem3(), user->getitem4()};
  const long long base = kBase[type - 1];
  const long long held = heldByType[type - 1];
  long long price = 0;
  for (int i = 0; i < count; ++i) {
    // A piece costs the base times its place after those held: for type 1 with 2 held, 3 more cost
    // 500 * (3 + 4 + 5) = 6000.
    price += base * (held + i + 1);
    // Tested after each piece, so the sum stops at the int maximum long before long long could
    // overflow.
    if (price >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  }
  return static_cast<int>(price);
}
