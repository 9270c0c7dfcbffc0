// The backup file "userbackup.dat": one value per line, written before an upload and applied after a
// restore download.
#include <cstdio>
#include <filesystem>

#include "Data/UserData.h"
#include "Data/UserDataKeys.h"
#include "Utils/NumberText.h"
#include "Utils/UserEncrytionUtil.h"
#include "eng/file_utils.h"
#include "eng/key_value_store.h"
#include "eng/log.h"

namespace K = UserDataKeys;
using Store = UserEncrytionUtil;

namespace {

// Text written in place of an empty (or one-character) push id and last play time.
constexpr const char* kPushIdPlaceholder = "1111";
constexpr const char* kLastPlayTimePlaceholder = "2222";

// Selects the typed setter in storeAs. Long marks the experience, best score and stage scores,
// which go through the long setter although memory holds them in 32 bits.
enum class Kind { Int, Long, Bool, Double, Text };

struct Field {
  // A complete stored key in kHeadFields, but only the base in kStageFields, where the stage and
  // mode are still to be appended.
  const char* key;
  Kind kind;
};

// Lines 4 to 48, in file order.
const Field kHeadFields[] = {
    {K::GAMEMODE, Kind::Int},
    {K::LEVEL, Kind::Int},
    {K::EXP, Kind::Long},
    {"USER_DATA_LASTSTAGE_0", Kind::Int},
    {"USER_DATA_LASTSTAGE_1", Kind::Int},
    {K::BESTSCORE, Kind::Long},
    {K::COIN, Kind::Int},
    {K::HEART, Kind::Int},
    {K::ITEM[0], Kind::Int},
    {K::ITEM[1], Kind::Int},
    {K::ITEM[2], Kind::Int},
    {K::ITEM[3], Kind::Int},
    {K::ITEM[4], Kind::Int},
    {K::PLANT[0], Kind::Int},
    {K::PLANT[1], Kind::Int},
    {K::PLANT[2], Kind::Int},
    {K::PLANTSEED[0], Kind::Int},
    {K::PLANTSEED[1], Kind::Int},
    {K::PLANTSEED[2], Kind::Int},
    {K::PLANTTIME[0], Kind::Int},
    {K::PLANTTIME[1], Kind::Int},
    {K::PLANTTIME[2], Kind::Int},
    {K::PLANTDIETIME[0], Kind::Int},
    {K::PLANTDIETIME[1], Kind::Int},
    {K::PLANTDIETIME[2], Kind::Int},
    {K::SETTIGNOPTION, Kind::Int},
    {K::SETTINGSOUND, Kind::Bool},
    {K::SETTINGBACKGROUNDSOUND, Kind::Bool},
    {K::SETTINGSOUNDEFFECT, Kind::Bool},
    {K::SETTINGPUSH, Kind::Bool},
    {K::PUSHID, Kind::Text},
    {K::ISSHOWREVIEWPOPUP, Kind::Bool},
    {K::ISAPPLOGIN, Kind::Bool},
    {K::INVITECOUNT, Kind::Int},
    {K::LASTPLAYTIME, Kind::Text},
    {K::HEARTTIME, Kind::Int},
    {K::ISTUTORIAL, Kind::Bool},
    {K::ISTUTORIALITEM, Kind::Bool},
    {K::ISTUTORIALPLANT, Kind::Bool},
    {K::ISSTORY, Kind::Bool},
    {K::ISSTARTERITEM, Kind::Bool},
    {K::REWARD_TIME, Kind::Double},
    {K::USERID, Kind::Text},
    {K::MISSION_TYPE, Kind::Int},
    {K::MISSION_STAGE, Kind::Int},
};
constexpr int kHeadLines = static_cast<int>(sizeof kHeadFields / sizeof kHeadFields[0]);
// Catches a field added or dropped here, but not a changed order. The order must equal that of the
// lines backupText writes after its three counts, because a line carries no key of its own.
static_assert(kHeadLines == 45, "lines 4 to 48");

// Stores one line under key in the form that kind names. This changes the store alone; memory
// follows when the caller runs init.
void storeAs(const std::string& key, Kind kind, const std::string& text) {
  switch (kind) {
    case Kind::Int:
      Store::_setIntegerForKey(key.c_str(), NumberText::toInt(text));
      break;
    case Kind::Long:
      Store::_setLongForKey(key.c_str(), NumberText::toInt(text));
      break;
    case Kind::Bool:
      // Any nonzero number counts as true, while addFlag writes 1 or 0.
      Store::_setBoolForKey(key.c_str(), NumberText::toInt(text) != 0);
      break;
    case Kind::Double:
      Store::_setDoubleForKey(key.c_str(), NumberText::toDouble(text));
      break;
    case Kind::Text:
      Store::_setStringForKey(key.c_str(), text.c_str());
      break;
  }
}

// A line ends at LF, CR or CR LF; text after the last line end is a last line.
std::vector<std::string> splitLines(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (c == '\n' || c == '\r') {
      // An empty line is kept as an empty string. An empty user id gives such a line, and dropping
      // it would move each later value onto the wrong key.
      lines.push_back(std::move(line));
      line.clear();
      // Takes CR LF as one line end: "8\r\n160" gives "8" and "160". Without the skip an empty
      // line would come between them and shift the positions.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line.push_back(c);
    }
  }
  // Text from backupText ends with LF, so nothing is left over here and no extra line appears.
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

void addLine(std::string& out, const std::string& value) {
  out += value;
  out += '\n';
}
void addLine(std::string& out, std::int32_t value) { addLine(out, NumberText::fromInt(value)); }
void addFlag(std::string& out, bool value) { addLine(out, value ? "1" : "0"); }

}  // namespace

// Builds the file from memory, apart from the two last stages. With the present tables it has 3
// counts, 45 head lines, 7 fence levels, 16 gate lines, 960 stage lines and 56 kill totals, 1087
// in all. The infinity score, old week and isAppBackup are left out, so a restore does not touch
// their keys.
std::string UserData::backupText() {
  std::string out;
  out.reserve(8 * 1087);
  // These counts tell a restore how long the gate, stage and kill blocks are. The numbers of lanes
  // and modes are not written, so changing kLanes or kModes would make older files read out of
  // step.
  addLine(out, kGates);
  addLine(out, kStages);
  addLine(out, kKillSlots);
  addLine(out, gamemode);
  addLine(out, level);
  addLine(out, exp);
  // Both modes' values come from the store because the lastStage member holds a single value; -1
  // stands for no cleared stage.
  addLine(out, Store::_getIntegerForKey(K::indexed(K::LASTSTAGE, 0).c_str(), -1));
  addLine(out, Store::_getIntegerForKey(K::indexed(K::LASTSTAGE, 1).c_str(), -1));
  addLine(out, bestScore);
  addLine(out, coin);
  addLine(out, heart);
  for (int v : item) addLine(out, v);
  for (int v : plant) addLine(out, v);
  for (int v : plantSeed) addLine(out, v);
  for (int v : plantTime) addLine(out, v);
  for (int v : plantDieTime) addLine(out, v);
  addLine(out, settingOption);
  addFlag(out, isSettingSound);
  addFlag(out, isSettingBackgroundSound);
  addFlag(out, isSettingSoundEffect);
  addFlag(out, isPush);
  // Texts of zero or one character are replaced here. A restore stores the replacement like any
  // other text.
  addLine(out, pushID->length() > 1 ? pushID->str() : std::string(kPushIdPlaceholder));
  addFlag(out, isShowReviewPopup);
  addFlag(out, isAppLogin);
  addLine(out, inviteCount);
  addLine(out, lastPlayTime->length() > 1 ? lastPlayTime->str() : std::string(kLastPlayTimePlaceholder));
  addLine(out, heartTime);
  addFlag(out, isTutorial);
  addFlag(out, isTutorialItem);
  addFlag(out, isTutorialPlant);
  addFlag(out, isStory);
  addFlag(out, isStarterItem);
  addLine(out, NumberText::fromDouble(rewardTime));
  addLine(out, userID->str());
  addLine(out, missionType);
  addLine(out, missionStage);
  for (int v : wallLevel) addLine(out, v);
  for (int v : keyCount) addLine(out, v);
  for (bool v : keyMission) addFlag(out, v);
  // Six lines per stage: clear, score and grade for mode 0, then the same for mode 1.
  // applyBackupLines works out stage, mode and field from this order.
  for (int s = 0; s < kStages; ++s) {
    for (int m = 0; m < kModes; ++m) {
      addFlag(out, stageClear[s][m]);
      addLine(out, stageScore[s][m]);
      addLine(out, stageGrade[s][m]);
    }
  }
  for (int v : killMonster) addLine(out, v);
  return out;
}

// The order matters: pending writes are flushed, memory is reloaded, the old file is removed, and
// only then is the new one written. A failure therefore leaves no older file that could pass for a
// fresh backup, unless that file itself could not be removed.
bool UserData::makeBackupData() {
  // A backup is the progress as kept: while stored values cannot be written (a full disk) none is
  // made, and the upload is told of a failure instead of carrying older values.
  if (!eng::KeyValueStore::instance().flush()) {
    eng::log("UserData::makeBackupData the stored values cannot be written; no backup written");
    return false;
  }
  // Memory takes the stored values (those whose write failed are read from memory, so nothing
  // goes back); the pending kill rewards are kept, since writing a file must not drop coins the
  // player has earned but not yet been paid.
  eng::Ptr<eng::ObjectArray> pending = killRewardList;
  init();
  killRewardList = pending;

  const std::string path = eng::FileUtils::instance().writablePath() + kBackupFileName;
  std::remove(path.c_str());
  std::error_code ec;
  // The result of remove is not enough, since it also fails when there was no file. Only a file
  // that still exists stops the backup.
  if (std::filesystem::exists(path, ec)) {
    eng::log("UserData::makeBackupData cannot remove the old %s; no backup written", path.c_str());
    return false;
  }
  const std::string text = backupText();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    eng::log("UserData::makeBackupData cannot create %s", path.c_str());
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Buffered bytes may reach the disk only at fclose, so a full disk can show up here after a
  // complete fwrite. Closing before the test also releases the file on the failure path.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    eng::log("UserData::makeBackupData cannot write %s", path.c_str());
    // Removes a partly written file, so that it cannot be taken for a whole backup.
    std::remove(path.c_str());
    return false;
  }
  return true;
}

bool UserData::setDataWithRestore(const std::vector<std::uint8_t>* bytes) {
  if (!bytes) return false;
  const std::vector<std::string> lines = splitLines(*bytes);
  if (lines.size() < 3 || !NumberText::isPlainCount(lines[0]) || !NumberText::isPlainCount(lines[1]) ||
      !NumberText::isPlainCount(lines[2])) {
    eng::log("UserData::setDataWithRestore the backup does not start with its three counts; nothing restored");
    return false;
  }
  const std::string path = eng::FileUtils::instance().writablePath() + kBackupFileName;
  if (!eng::FileUtils::instance().writeFile(path, bytes->data(), bytes->size()))
    eng::log("UserData::setDataWithRestore cannot write %s; restoring from the download", path.c_str());

  // While this key reads true, initData makes a full write of its test profile, which would
  // replace the restored values.
  Store::_setBoolForKey(K::STARTER, false);
  applyBackupLines(lines);
  // The lines went into the store only, so memory must be read again. This also empties the
  // pending kill rewards, which makeBackupData keeps.
  init();
  return true;
}

// Needs at least three lines, which the caller has checked. One position, at, runs through all
// blocks; when a short file ends, the remaining keys keep their stored values.
bool UserData::applyBackupLines(const std::vector<std::string>& lines) {
  const long gates = NumberText::toInt(lines[0]);
  const long stages = NumberText::toInt(lines[1]);
  const long kills = NumberText::toInt(lines[2]);
  const std::size_t total = lines.size();
  std::size_t at = 3;

  for (int i = 0; i < kHeadLines && at < total; ++i, ++at) storeAs(kHeadFields[i].key, kHeadFields[i].kind, lines[at]);

  // Block by block; an index beyond this game's tables is passed over without storing a key.
  for (int lane = 0; lane < kLanes && at < total; ++lane, ++at)
    storeAs(K::indexed(K::WALLLEVEL, lane), Kind::Int, lines[at]);
  // The file's own count sets how many lines are consumed. With 10 gates, lines for gates 8 and 9
  // are passed over, yet the mission block still starts at the right line.
  for (long gate = 0; gate < gates && at < total; ++gate, ++at)
    if (gate < kGates) storeAs(K::indexed(K::KEYCOUNT, static_cast<int>(gate)), Kind::Int, lines[at]);
  for (long gate = 0; gate < gates && at < total; ++gate, ++at)
    if (gate < kGates) storeAs(K::indexed(K::KEYMISSION, static_cast<int>(gate)), Kind::Bool, lines[at]);
  static const Field kStageFields[] = {
      {K::STAGECLEARRECORD, Kind::Bool}, {K::STAGESCORERECORD, Kind::Long}, {K::STAGEGRADERECORD, Kind::Int}};
  // For c = 9, stage is 9 / 6 = 1, mode is (9 / 3) % 2 = 1 and the field is 9 % 3 = 0, so the line
  // goes to "USER_DATA_STAGECLEARRECORD_1_1".
  for (long c = 0; c < stages * 6 && at < total; ++c, ++at) {
    const long stage = c / 6;
    const int mode = static_cast<int>((c / 3) % 2);
    const Field& field = kStageFields[c % 3];
    if (stage < kStages) storeAs(K::indexed(field.key, static_cast<int>(stage), mode), field.kind, lines[at]);
  }
  for (long n = 0; n < kills && at < total; ++n, ++at)
    if (n < kKillSlots) storeAs(K::indexed(K::KILLMONSTER, static_cast<int>(n)), Kind::Int, lines[at]);
  return true;
}
