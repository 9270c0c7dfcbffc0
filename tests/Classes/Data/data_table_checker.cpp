/*
 * Checks parsed data tables against fixed rules and collects what breaks them in one flat list.
 * checkTables runs one checker per table, and they append to the same vector through add, so a
 * fault in one table does not stop the checks of the next. A checker whose table is not an array
 * reports that and returns. The stage and infinity checkers also read the monster table to judge
 * monster numbers. The string checker compares the texts with the list from stringUses by way of
 * conversionsOf. That list is built once and is the only state kept between calls.
 */
#include "data_table_checker.h"

#include <cstring>
#include <map>

namespace tw::datacheck {

namespace {

constexpr int kStages = 160;
constexpr int kMonsters = 55;
// The fence table may hold more rows than this, unlike the monster table, whose size must equal
// kMonsters.
constexpr int kFenceLevels = 6;
// Longest allowed run of adjacent infinity rows with one period; the 20th row of a run is the one
// reported.
constexpr int kMaxGroupRows = 19;

void add(std::vector<Violation>& out, Rule rule, std::string detail) { out.push_back({rule, std::move(detail)}); }

// Text such as "1" is rejected, not converted, and a true result is what makes the later asInt
// calls valid.
bool isWholeNumber(const Json::Value& v) { return v.isInt(); }

// An integer member, or nothing when it is absent or not an integer.
std::optional<int> intMember(const Json::Value& row, const char* key) {
  // The object test comes first because JsonCpp does not allow a member lookup on an array, a
  // number or a text. A member of the wrong type gives the same empty result as a missing one, so
  // callers cannot tell the two apart.
  if (!row.isObject() || !row.isMember(key) || !isWholeNumber(row[key])) return std::nullopt;
  return row[key].asInt();
}

// Accepts one d, i, u, x, X or o conversion with optional flags, width and precision. "m_%03d.png"
// reduces to "d" and passes; "m_%ld.png" reduces to "L" and fails, as do "m_%s.png" and a name
// with no conversion or with two.
bool isIntegerImageFormat(const Json::Value& row) {
  if (!row.isObject() || !row.isMember("IMG_FORMAT") || !row["IMG_FORMAT"].isString()) return false;
  const std::optional<std::string> conversions = conversionsOf(row["IMG_FORMAT"].asString());
  return conversions && conversions->size() == 1 && std::strchr("dux", (*conversions)[0]) != nullptr;
}

// Reports a wrong shape once; the caller must return on false, since its row loop relies on an
// array.
bool tableIsArray(std::vector<Violation>& out, const Json::Value& table, const char* name) {
  if (table.isArray()) return true;
  add(out, Rule::TableShape, std::string(name) + " is not a JSON array");
  return false;
}

// Monster numbers count from 1, and the lower of kMonsters and the real row count is the upper
// bound. With 54 rows, number 55 is refused. If the monster table is not an array the bound is 0,
// so every row that names a monster is reported too.
bool monsterNumberValid(int number, const Json::Value& monsters) {
  const int tableSize = monsters.isArray() ? static_cast<int>(monsters.size()) : 0;
  return number >= 1 && number <= kMonsters && number <= tableSize;
}

struct StageRow {
  int index;  // place in the file
  // By position: stage number, monster number, spawn turn, mission type, boss flag, time limit,
  // turn limit, crown flag. The two flags are read as zero or nonzero.
  int column[8];
};

// checkStages leaves a stage once its mission fails this test, so the boss and kill-all sets below
// only matter for numbers that pass here.
bool missionWinnable(int mission) { return mission >= 1 && mission <= 10 && mission != 3; }
bool missionIsBoss(int mission) { return mission == 2 || mission == 5 || mission == 9; }
// Each of these missions has a limit: turns for 4 and 6, time for 8 and 10. The late-spawn test
// depends on that, because it treats a kill-all mission without a turn limit as one with a time
// limit.
bool missionKillsAll(int mission) { return mission == 4 || mission == 6 || mission == 8 || mission == 10; }

// Works in two passes: the first checks rows on their own and groups them by stage, the second
// checks each stage from 1 to kStages as a whole. The second pass needs the complete groups,
// because rows of one stage need not be adjacent in the file.
void checkStages(std::vector<Violation>& out, const Tables& t) {
  if (!tableIsArray(out, t.stage, "stage table")) return;
  std::map<int, std::vector<StageRow>> stages;
  for (Json::ArrayIndex i = 0; i < t.stage.size(); ++i) {
    const Json::Value& row = t.stage[i];
    const std::string where = "stage row " + std::to_string(i);
    bool shaped = row.isArray() && row.size() == 8;
    // The loop stops at the first bad column, and a row that is not an array of 8 is never
    // indexed.
    for (Json::ArrayIndex c = 0; shaped && c < 8; ++c) shaped = isWholeNumber(row[c]);
    if (!shaped) {
      add(out, Rule::StageRowShape, where + " is not an array of 8 integers");
      continue;
    }
    StageRow r{static_cast<int>(i), {}};
    for (int c = 0; c < 8; ++c) r.column[c] = row[c].asInt();
    if (r.column[0] < 1 || r.column[0] > kStages) {
      add(out, Rule::StageNumberRange, where + " names stage " + std::to_string(r.column[0]));
      // A malformed or out-of-range row is not stored. If it was meant to be the only row of a
      // stage, that stage is reported as missing as well.
      continue;
    }
    if (!monsterNumberValid(r.column[1], t.monster)) {
      add(out, Rule::MonsterNumberRange, where + " names monster " + std::to_string(r.column[1]));
    }
    if (r.column[2] == 0) add(out, Rule::SpawnTurnZero, where + " has spawn turn 0");
    // A bad monster number or a spawn turn of 0 does not drop the row, so its stage still counts
    // as present. Appending keeps file order, which makes the front of each group the first row in
    // the file.
    stages[r.column[0]].push_back(r);
  }
  for (int stage = 1; stage <= kStages; ++stage) {
    const auto found = stages.find(stage);
    const std::string where = "stage " + std::to_string(stage);
    if (found == stages.end()) {
      add(out, Rule::StageMissing, where + " has no row");
      continue;
    }
    const std::vector<StageRow>& rows = found->second;
    // The first row speaks for the stage: the mission and limits tested below come from it, and
    // other rows are only compared with it.
    const StageRow& first = rows.front();
    const int mission = first.column[3];
    const int timeLimit = first.column[5];
    const int turnLimit = first.column[6];
    for (const StageRow& r : rows) {
      // A row that differs in several columns still gives one violation. Crown values are compared
      // as flags, so 1 and 2 agree while 0 and 1 do not.
      if (r.column[3] != mission || r.column[5] != timeLimit || r.column[6] != turnLimit ||
          (r.column[7] != 0) != (first.column[7] != 0)) {
        add(out, Rule::StageRowsDisagree,
            where + ": row " + std::to_string(r.index) + " differs from its first row in mission, limits or crown");
      }
    }
    if (!missionWinnable(mission)) {
      add(out, Rule::MissionNotWinnable, where + " has mission type " + std::to_string(mission));
      // The boss and limit rules depend on a known mission, so the rest is skipped for this stage.
      continue;
    }
    if (missionIsBoss(mission)) {
      int bosses = 0;
      for (const StageRow& r : rows) {
        if (r.column[4] == 0) continue;
        ++bosses;
        // A negative spawn turn puts the boss on the field before the start. A boss row with turn
        // 0 breaks this rule as well as the spawn turn rule above.
        if (r.column[2] >= 0) {
          add(out, Rule::BossNotOnField,
              where + ": boss row " + std::to_string(r.index) + " spawns at turn " + std::to_string(r.column[2]) +
                  ", not before the start");
        }
      }
      if (bosses != 1) add(out, Rule::BossRowCount, where + " has " + std::to_string(bosses) + " boss rows");
    }
    // Mission 5 is a boss mission with a turn limit and 9 one with a time limit; 1 and 2 have
    // neither, so their limit columns may hold 0.
    const bool turnLimited = mission == 4 || mission == 5 || mission == 6 || mission == 7;
    const bool timeLimited = mission == 8 || mission == 9 || mission == 10;
    if (turnLimited && turnLimit < 1)
      add(out, Rule::LimitUnreachable, where + " has turn limit " + std::to_string(turnLimit));
    if (timeLimited && timeLimit < 1)
      add(out, Rule::LimitUnreachable, where + " has time limit " + std::to_string(timeLimit));
    if (missionKillsAll(mission)) {
      for (const StageRow& r : rows) {
        // With turn limit 10, a spawn at turn 10 is in time and one at 11 is late. With time limit
        // 1 the bound is 100: turn 71 gives 99.4 and passes, turn 72 gives 100.8 and is late.
        const int spawn = r.column[2];
        // A turn takes 1.4 s in time mode; the battle compares the elapsed time with 100 x limit.
        const bool late = turnLimited ? spawn > turnLimit : spawn * 1.4 >= 100.0 * timeLimit;
        // A limit below 1 has already been reported above; without this guard each row that counts
        // as late against it would be reported again.
        if (late && ((turnLimited && turnLimit >= 1) || (timeLimited && timeLimit >= 1))) {
          add(out, Rule::LimitUnreachable,
              where + ": row " + std::to_string(r.index) + " spawns at turn " + std::to_string(spawn) +
                  ", after the limit");
        }
      }
    }
  }
}

void checkMonsters(std::vector<Violation>& out, const Tables& t) {
  if (!tableIsArray(out, t.monster, "monster table")) return;
  if (t.monster.size() != static_cast<Json::ArrayIndex>(kMonsters)) {
    add(out, Rule::MonsterTableSize, "monster table has " + std::to_string(t.monster.size()) + " rows, not 55");
  }
  // Rows are checked even when the table size is wrong, including those past row 55.
  for (Json::ArrayIndex i = 0; i < t.monster.size(); ++i) {
    const Json::Value& row = t.monster[i];
    const int number = static_cast<int>(i) + 1;
    const std::string where = "monster " + std::to_string(number);
    // An empty optional compares unequal to any number, so a missing or non-integer member is
    // reported here without a test of its own. The size check below works the same way.
    if (intMember(row, "DATAENEMY_NO") != number)
      add(out, Rule::MonsterNumberMismatch, where + ": DATAENEMY_NO differs");
    const std::optional<int> hp = intMember(row, "DATAENEMY_HP");
    if (!hp || *hp < 1) add(out, Rule::MonsterHp, where + ": DATAENEMY_HP below 1");
    const std::optional<int> monsterClass = intMember(row, "DATAENEMY_CLASS");
    if (!monsterClass || *monsterClass < 1 || *monsterClass > 4)
      add(out, Rule::MonsterClass, where + ": class outside 1 to 4");
    const std::optional<int> size = intMember(row, "DATAENEMY_SIZE");
    if (size != 1 && size != 2) add(out, Rule::MonsterSize, where + ": size not 1 or 2");
    if (!isIntegerImageFormat(row))
      add(out, Rule::MonsterImageFormat, where + ": IMG_FORMAT needs exactly one integer conversion");
    const std::optional<int> collect = intMember(row, "DATAENEMY_COLLECT");
    if (!collect || *collect < 0) add(out, Rule::MonsterCollect, where + ": DATAENEMY_COLLECT missing or negative");
  }
}

void checkFences(std::vector<Violation>& out, const Tables& t) {
  if (!tableIsArray(out, t.fence, "fence table")) return;
  if (t.fence.size() < static_cast<Json::ArrayIndex>(kFenceLevels)) {
    add(out, Rule::FenceTableSize,
        "fence table has " + std::to_string(t.fence.size()) + " rows, the shop reaches level 6");
  }
  for (Json::ArrayIndex i = 0; i < t.fence.size(); ++i) {
    const Json::Value& row = t.fence[i];
    const std::string where = "fence level " + std::to_string(i + 1);
    const std::optional<int> hp = intMember(row, "DATAFENCE_HP");
    if (!hp || *hp < 1) add(out, Rule::FenceHp, where + ": DATAFENCE_HP below 1");
    if (!isIntegerImageFormat(row))
      add(out, Rule::FenceImageFormat, where + ": IMG_FORMAT needs exactly one integer conversion");
    // With 6 levels this covers indexes 0 to 4, the rows from which a fence can still be raised.
    if (i + 1 < static_cast<Json::ArrayIndex>(kFenceLevels)) {  // the top level is never raised
      const std::optional<int> gold = intMember(row, "DATAFENCE_GOLD");
      const std::optional<int> step = intMember(row, "DATAFENCE_UPGRADE");
      if (!gold || *gold < 0 || !step || *step < 0)
        add(out, Rule::FencePrice, where + ": upgrade price missing or negative");
    }
  }
}

void checkAttack(std::vector<Violation>& out, const Tables& t) {
  if (!tableIsArray(out, t.atk, "attack table")) return;
  // The loop below has nothing to visit in an empty table, so this case needs its own report.
  if (t.atk.empty()) add(out, Rule::AttackTableEmpty, "attack table has no row");
  for (Json::ArrayIndex i = 0; i < t.atk.size(); ++i) {
    const std::optional<int> attack = intMember(t.atk[i], "USER_DATA_ATK");
    if (!attack || *attack < 1)
      add(out, Rule::AttackValue, "level " + std::to_string(i + 1) + ": USER_DATA_ATK below 1");
  }
}

void checkInfinity(std::vector<Violation>& out, const Tables& t) {
  if (!tableIsArray(out, t.infinity, "infinity table")) return;
  long total = 0;
  // Index of the first row in the current run of equal periods.
  Json::ArrayIndex runStart = 0;
  for (Json::ArrayIndex i = 0; i < t.infinity.size(); ++i) {
    const Json::Value& row = t.infinity[i];
    const std::string where = "infinity row " + std::to_string(i);
    // A missing number becomes 0, which is never a valid monster, so one test covers both cases.
    const int monster = intMember(row, "INFINITY_MONSTER_NO").value_or(0);
    if (!monsterNumberValid(monster, t.monster))
      add(out, Rule::MonsterNumberRange, where + " names monster " + std::to_string(monster));
    const std::optional<int> count = intMember(row, "INFINITY_MONSTER_CNT");
    if (!count || *count < 0)
      add(out, Rule::InfinityCount, where + ": count missing or negative");
    else
      total += *count;
    const int period = intMember(row, "INFINITY_PERIOD").value_or(0);
    // Only neighbours are compared, so a period that returns after another one starts a new run. A
    // missing period counts as 0 on both sides.
    if (i > 0 && intMember(t.infinity[i - 1], "INFINITY_PERIOD").value_or(0) != period) runStart = i;
    // Equality, not "at least", reports a run once: for a run starting at row 0 it fires at row
    // 19, and rows 20 and later stay silent.
    if (i - runStart == kMaxGroupRows) add(out, Rule::InfinityGroupLength, where + " makes a group of 20 rows");
  }
  // Also reached with an empty table, where the total is still 0. Zero counts are fine in single
  // rows as long as one row sends a monster.
  if (total < 1) add(out, Rule::InfinityEmpty, "the infinity table sends no monster");
}

void checkStrings(std::vector<Violation>& out, const Tables& t) {
  if (!tableIsArray(out, t.string, "string table")) return;
  for (const StringUse& use : stringUses()) {
    const std::string where = "string " + std::to_string(use.index) + " (" + use.purpose + ")";
    const Json::ArrayIndex index = static_cast<Json::ArrayIndex>(use.index);
    // The order matters: the index must be inside the array before the entry is read, and the
    // entry must be an object before its member is looked up. An absent STR_ENG reads as null and
    // fails the text test.
    if (index >= t.string.size() || !t.string[index].isObject() || !t.string[index]["STR_ENG"].isString()) {
      add(out, Rule::StringEntryMissing, where + " has no STR_ENG text");
      continue;
    }
    const std::string text = t.string[index]["STR_ENG"].asString();
    // Plain texts get a stricter test than conversionsOf would give: "100%%" has no conversions,
    // yet it is rejected because both signs would show. For other texts a malformed format yields
    // an empty optional, which differs from any expected string.
    const bool plain = std::strlen(use.conversions) == 0;
    // A plain text is shown as it stands, so it holds no '%' at all.
    if (plain ? text.find('%') != std::string::npos : conversionsOf(text) != std::string(use.conversions)) {
      add(out, Rule::StringPlaceholders,
          where + ": \"" + text + "\" does not hold the conversions \"" + use.conversions + "\"");
    }
  }
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. No index occurs twice, which keeps one bad text to one violation; entries added here
// should keep to that.
const std::vector<StringUse>& stringUses() {
  static const std::vector<StringUse> uses = [] {
    std::vector<StringUse> list = {
        {0, "", "loading tip after a restore"},
        {12, "d", "shop fence hit points"},
        {17, "", "price text of the food item"},
        {34, "", "item 1 description, message dialog default"},
        {35, "", "item 2 description"},
        {36, "", "item 3 description"},
        {37, "", "item 4 description"},
        {38, "", "item 5 description"},
        {39, "", "coins are short"},
        {50, "ss", "coin pack question: amount, bonus"},
        {51, "", "no food item"},
        {52, "", "key purchase question"},
        {59, "", "no repair item"},
        {60, "", "no rocket item"},
        {61, "", "no wind item"},
        {62, "", "no roulette item"},
        {63, "", "map ticker in time mode"},
        {64, "", "map ticker in turn mode"},
        {66, "", "no fence needs repair"},
        {67, "", "buy pot 2"},
        {68, "", "buy pot 3"},
        {69, "d", "pot grow hours"},
        {70, "", "pot at the top level"},
        {82, "d", "monster book kill count"},
        {152, "", "guest log-in question"},
        {153, "", "backup done"},
        {154, "", "backup restore question"},
        {155, "", "no best score yet"},
        {160, "", "network wait label (passed a constant 0)"},
        {161, "", "monster book title (passed a constant 0)"},
        {169, "ds", "key gate mission: stage, turn-mode state"},
        {170, "dsss", "key mission complete: stage, three states"},
        {187, "", "backup or restore failed"},
        {202, "", "event popup text"},
        {204, "", "update prompt"},
    };
    // Both ends are included, and the entries are plain texts. Indexes left out of the list and
    // the ranges, such as 134 and 149, are not checked.
    auto range = [&](int from, int to, const char* purpose) {
      for (int i = from; i <= to; ++i) list.push_back({i, "", purpose});
    };
    range(1, 5, "loading tip");
    range(18, 22, "coin pack title");
    range(23, 27, "coin pack bonus plate");
    range(28, 32, "coin pack caption");
    range(45, 48, "heart pack question");
    range(72, 81, "harvest reward");
    range(87, 89, "map tutorial caption");
    range(90, 126, "battle tutorial caption");
    range(127, 133, "map tutorial caption");
    range(135, 135, "map tutorial caption");
    range(136, 148, "farm tutorial caption");
    range(150, 151, "farm tutorial caption");
    range(162, 166, "coin pack bonus text");
    return list;
  }();
  return uses;
}

// Scans from one '%' to the next and reduces each conversion to a single letter, skipping flags,
// width and precision: "%-5i" gives "d" and "%5.1s" gives "s". One bad conversion discards the
// whole result, including what was read before it.
std::optional<std::string> conversionsOf(std::string_view format) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    ++i;
    // Only a directly doubled sign is a literal percent; "%5%" ends in the unknown case below.
    if (i < format.size() && format[i] == '%') continue;
    while (i < format.size() && std::strchr("-+ #0", format[i]) && format[i] != '\0') ++i;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    if (i < format.size() && format[i] == '.') {
      ++i;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    }
    bool lengthModified = false;
    // The '\0' test is needed because strchr also matches the terminator of its search string, so
    // a NUL inside the view would count as a modifier.
    while (i < format.size() && std::strchr("hlLqjzt", format[i]) && format[i] != '\0') {
      lengthModified = true;
      ++i;
    }
    // The text ended inside a conversion, as in "%" or "end %l".
    if (i >= format.size()) return std::nullopt;  // '*' falls through to the unknown case below
    const char conversion = format[i];
    char code = 0;
    switch (conversion) {
      case 'd':
      case 'i':
        code = 'd';
        break;
      case 'u':
        code = 'u';
        break;
      case 'x':
      case 'X':
      case 'o':
        code = 'x';
        break;
      case 's':
        code = 's';
        break;
      case 'c':
        code = 'c';
        break;
      case 'p':
        code = 'p';
        break;
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        code = 'f';
        break;
      default:
        // "100% restored" ends here: the space is read as a flag, and 'r' is no conversion.
        return std::nullopt;
    }
    // A length modifier replaces the letter, so "%ld" and "%lld" both give "L" and cannot pass for
    // the plain int of "%d".
    out += lengthModified ? 'L' : code;
  }
  return out;
}

std::vector<Violation> checkTables(const Tables& tables) {
  std::vector<Violation> out;
  checkStages(out, tables);
  checkMonsters(out, tables);
  checkFences(out, tables);
  checkAttack(out, tables);
  checkInfinity(out, tables);
  checkStrings(out, tables);
  return out;
}

const char* ruleName(Rule rule) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // new rule without a name.
  switch (rule) {
    case Rule::TableShape:
      return "TableShape";
    case Rule::StageRowShape:
      return "StageRowShape";
    case Rule::StageNumberRange:
      return "StageNumberRange";
    case Rule::StageMissing:
      return "StageMissing";
    case Rule::StageRowsDisagree:
      return "StageRowsDisagree";
    case Rule::MissionNotWinnable:
      return "MissionNotWinnable";
    case Rule::SpawnTurnZero:
      return "SpawnTurnZero";
    case Rule::BossRowCount:
      return "BossRowCount";
    case Rule::BossNotOnField:
      return "BossNotOnField";
    case Rule::LimitUnreachable:
      return "LimitUnreachable";
    case Rule::MonsterNumberRange:
      return "MonsterNumberRange";
    case Rule::MonsterTableSize:
      return "MonsterTableSize";
    case Rule::MonsterNumberMismatch:
      return "MonsterNumberMismatch";
    case Rule::MonsterHp:
      return "MonsterHp";
    case Rule::MonsterClass:
      return "MonsterClass";
    case Rule::MonsterSize:
      return "MonsterSize";
    case Rule::MonsterImageFormat:
      return "MonsterImageFormat";
    case Rule::MonsterCollect:
      return "MonsterCollect";
    case Rule::FenceTableSize:
      return "FenceTableSize";
    case Rule::FenceHp:
      return "FenceHp";
    case Rule::FenceImageFormat:
      return "FenceImageFormat";
    case Rule::FencePrice:
      return "FencePrice";
    case Rule::AttackTableEmpty:
      return "AttackTableEmpty";
    case Rule::AttackValue:
      return "AttackValue";
    case Rule::InfinityEmpty:
      return "InfinityEmpty";
    case Rule::InfinityCount:
      return "InfinityCount";
    case Rule::InfinityGroupLength:
      return "InfinityGroupLength";
    case Rule::StringEntryMissing:
      return "StringEntryMissing";
    case Rule::StringPlaceholders:
      return "StringPlaceholders";
  }
  return "?";
}

}  // namespace tw::datacheck
