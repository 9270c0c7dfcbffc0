/*
 * Tests that a player's profile survives being written to a text backup and read back, with one
 * value on each line. UserData is filled through its setters and the key-value store,
 * makeBackupData writes the file, and the tests then check its text or feed its bytes to
 * setDataWithRestore. In between they overwrite some values, so that a restored value differs from
 * what was already there. UserData and the store are shared singletons, and stage values belong to
 * the current game mode, so the order of setgamemode calls matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Data/UserData.h"
#include "Data/killRewardData.h"
#include "eng/file_utils.h"
#include "eng/key_value_store.h"
#include "support/engine_test.h"

namespace {

// The helpers handle the backup as plain text, so the tests can check and alter it without relying
// on UserData's own parser.
class BackupTest : public tw::EngineTest {
 protected:
  std::string backupPath() const { return env.writablePath() + "userbackup.dat"; }
  // Binary mode keeps line ends exactly as written. When the file can't be opened the result is an
  // empty string, which is why the first test asserts that the text is not empty.
  std::string readBackup() const {
    std::ifstream in(backupPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Splits at LF only. Empty lines are kept, but text after the last LF is dropped, so the input
  // must end with one.
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    for (char c : text) {
      if (c == '\n') {
        out.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    return out;
  }
  // Puts end after the last line too, so join(lines(t)) gives t back when t ends with LF.
  static std::string join(const std::vector<std::string>& ls, const char* end = "\n") {
    std::string out;
    for (const std::string& l : ls) out += l + end;
    return out;
  }
  // The two iterators select the range constructor, so the body holds just the characters, without
  // a terminating zero.
  static std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }
  static std::string stored(const std::string& key) { return eng::KeyValueStore::instance().get(key); }

  // A player with a value of its own in every block of the file.
  static void makeProfile() {
    UserData* u = UserData::getInstance();
    // The stage setters below write to the current mode: stage 37 and last stage 41 go to mode 1,
    // and after the switch back, score 999 and last stage 5 go to mode 0.
    u->setgamemode(1);
    u->setCurrentExp(10000);
    u->setcoin(777);
    u->setheart(3);
    u->setitem2(4);
    u->setplant3(6);
    u->setplant3Seed(2);
    u->setplant3Time(28800);
    u->setplant1DieTime(120);
    u->setisSettingSoundEffect(false);
    u->setisTutorial(true);
    u->setisAppLogin(true);
    u->setheartTime(250);
    u->setmissionType(1);
    u->setmissionStage(39);
    u->setWallLevel(0, 3);
    u->setWallLevel(6, 6);
    u->setKeyCount(7, 2);
    u->setStageClear(37, true);
    u->setStageScore(37, 123456);
    u->setStageGrade(37, 3);
    u->setLastStage(41);
    u->setgamemode(0);
    u->setStageScore(0, 999);
    u->setLastStage(5);
    u->setKillMonster(55, 42);
    u->setKillMonster(1, 7);
    // Set as raw strings, bypassing UserData: the fraction shows how the backup treats a real
    // number, and the best score is negative.
    eng::KeyValueStore::instance().set("USER_DATA_REWARD_TIME", "90.500000");
    eng::KeyValueStore::instance().set("USER_DATA_BESTSCORE", "-12");
  }
};

TEST_F(BackupTest, WritesOneValuePerLineInTheFileOrder) {
  makeProfile();
  ASSERT_TRUE(UserData::getInstance()->makeBackupData());
  const std::string text = readBackup();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const std::vector<std::string> ls = lines(text);
  ASSERT_EQ(ls.size(), 1087u);
  // Turns the file's line numbers, counted from 1, into vector indexes.
  auto line = [&](int n) { return ls[static_cast<std::size_t>(n - 1)]; };
  EXPECT_EQ(line(1), "8");
  EXPECT_EQ(line(2), "160");
  EXPECT_EQ(line(3), "56");
  EXPECT_EQ(line(4), "0");      // game mode
  EXPECT_EQ(line(5), "10");     // level
  EXPECT_EQ(line(6), "10000");  // experience
  EXPECT_EQ(line(7), "5");      // last stage of mode 0, from the store
  EXPECT_EQ(line(8), "41");
  EXPECT_EQ(line(9), "-12");
  EXPECT_EQ(line(10), "777");
  EXPECT_EQ(line(11), "3");
  EXPECT_EQ(line(13), "4");
  EXPECT_EQ(line(17), "1");  // pot 1 level
  EXPECT_EQ(line(19), "6");
  EXPECT_EQ(line(22), "2");
  EXPECT_EQ(line(25), "28800");
  EXPECT_EQ(line(26), "120");
  EXPECT_EQ(line(32), "0");  // sound effects off
  EXPECT_EQ(line(33), "1");
  EXPECT_EQ(line(34), "1111");  // empty push id
  EXPECT_EQ(line(36), "1");
  EXPECT_EQ(line(38), "2222");  // empty last play time
  EXPECT_EQ(line(39), "250");
  EXPECT_EQ(line(40), "1");
  EXPECT_EQ(line(45), "90.000000");  // the stored real number is read back truncated
  EXPECT_EQ(line(46), "");           // empty user id keeps its line
  EXPECT_EQ(line(47), "1");
  EXPECT_EQ(line(48), "39");
  EXPECT_EQ(line(49), "3");
  EXPECT_EQ(line(55), "6");
  EXPECT_EQ(line(63), "2");    // key count of gate 7
  EXPECT_EQ(line(71), "1");    // key mission of gate 7
  EXPECT_EQ(line(73), "999");  // stage 0, mode 0 score
  EXPECT_EQ(line(297), "1");   // stage 37, mode 1: clear, score, grade
  EXPECT_EQ(line(298), "123456");
  EXPECT_EQ(line(299), "3");
  EXPECT_EQ(line(1033), "7");   // kill slot 1
  EXPECT_EQ(line(1087), "42");  // kill slot 55
}

TEST_F(BackupTest, RestoreGivesBackEveryValueWritten) {
  makeProfile();
  UserData* u = UserData::getInstance();
  u->setpushID(eng::Text::create("x"));
  u->setlastPlayTime(eng::Text::create(""));
  ASSERT_TRUE(u->makeBackupData());
  const std::string written = readBackup();

  // Another player on this device.
  u->setcoin(1);
  // Must come before the switch to mode 1, because it overwrites the mode 0 score that is later
  // expected to return as 999.
  u->setStageScore(0, 5000);
  u->setKillMonster(55, 500);
  u->setWallLevel(6, 1);
  u->setgamemode(1);
  u->setStageClear(37, false);
  eng::KeyValueStore::instance().set("USER_DATA_LASTSTAGE_1", "150");

  const std::vector<std::uint8_t> body = bytes(written);
  ASSERT_TRUE(u->setDataWithRestore(&body));
  EXPECT_EQ(u->getcoin(), 777);
  EXPECT_EQ(u->getgamemode(), 0);
  EXPECT_EQ(u->getStageScore(0), 999);
  EXPECT_EQ(u->getKillMonster(55), 42);
  EXPECT_EQ(u->getWallLevel(6), 6);
  EXPECT_EQ(u->getlevel(), 10);
  EXPECT_EQ(u->getheartTime(), 250);
  EXPECT_FALSE(u->getisSettingSoundEffect());
  EXPECT_EQ(u->getrewardTime(), 90.0);
  // The one-character push id "x" does not survive: it comes back as the same 1111 that an empty
  // one gives.
  EXPECT_EQ(stored("USER_DATA_PUSHID"), "1111");
  EXPECT_EQ(u->getlastPlayTime()->str(), "2222");
  EXPECT_EQ(u->getUserID()->str(), "");
  EXPECT_EQ(stored("USER_DATA_STARTER"), "false");
  EXPECT_EQ(stored("USER_DATA_LASTSTAGE_1"), "41");
  // The restore left mode 0 active, so mode 1 has to be selected before its stage values can be
  // read.
  u->setgamemode(1);
  EXPECT_TRUE(u->getStageClear(37));
  EXPECT_EQ(u->getStageScore(37), 123456);
  EXPECT_EQ(u->getStageGrade(37), 3);
  EXPECT_EQ(u->getLastStage(), 41);
  // The file now holds the downloaded bytes; writing a backup again gives the same file.
  EXPECT_EQ(readBackup(), written);
  // The mode is itself a line of the file, so a backup made in mode 1 would differ from the first.
  u->setgamemode(0);
  ASSERT_TRUE(u->makeBackupData());
  EXPECT_EQ(readBackup(), written);
}

TEST_F(BackupTest, WritingKeepsPendingRewardsAndRestoreEmptiesThem) {
  env.writeResource("Data/data_monster.json", R"([{"DATAENEMY_COLLECT": 50}])");
  UserData* u = UserData::getInstance();
  // With 50 as the monster's collect count, 100 kills leave one reward pending.
  u->setKillMonster(1, 100);
  ASSERT_EQ(u->getMonsterKillReward()->count(), 1u);
  ASSERT_TRUE(u->makeBackupData());
  ASSERT_EQ(u->getMonsterKillReward()->count(), 1u);
  EXPECT_EQ(static_cast<killRewardData*>(u->getMonsterKillReward()->at(0))->coins, 50);
  const std::vector<std::uint8_t> body = bytes(readBackup());
  ASSERT_TRUE(u->setDataWithRestore(&body));
  EXPECT_EQ(u->getMonsterKillReward()->count(), 0u);
  // The kill count returns without creating the reward again.
  EXPECT_EQ(u->getKillMonster(1), 100);
}

TEST_F(BackupTest, LineEndsMayBeCrLfOrCr) {
  makeProfile();
  ASSERT_TRUE(UserData::getInstance()->makeBackupData());
  const std::vector<std::string> ls = lines(readBackup());
  for (const char* end : {"\r\n", "\r"}) {
    // The second character is LF for the first ending and the terminating zero for the second.
    SCOPED_TRACE(end[1] ? "CR LF" : "CR");
    UserData* u = UserData::getInstance();
    u->setcoin(1);
    u->setKillMonster(55, 1);
    u->setmissionStage(0);
    const std::vector<std::uint8_t> body = bytes(join(ls, end));
    ASSERT_TRUE(u->setDataWithRestore(&body));
    EXPECT_EQ(u->getcoin(), 777);
    EXPECT_EQ(u->getmissionStage(), 39);
    EXPECT_EQ(u->getUserID()->str(), "");
    EXPECT_EQ(u->getKillMonster(55), 42);
  }
}

TEST_F(BackupTest, ShortFileRestoresAsFarAsItReaches) {
  makeProfile();
  UserData* u = UserData::getInstance();
  ASSERT_TRUE(u->makeBackupData());
  std::vector<std::string> ls = lines(readBackup());
  u->setcoin(1);
  u->setheartTime(9);
  u->setKillMonster(55, 1);
  u->setKillMonster(54, 2);

  // Lines 1-10, without a final line end: the coins are the last line.
  std::vector<std::string> head(ls.begin(), ls.begin() + 10);
  std::string text = join(head);
  text.pop_back();
  std::vector<std::uint8_t> body = bytes(text);
  ASSERT_TRUE(u->setDataWithRestore(&body));
  EXPECT_EQ(u->getcoin(), 777);
  EXPECT_EQ(u->getheartTime(), 9);

  // 55 kill lines: slots 0-54 come back, slot 55 stays as it was.
  ls[2] = "55";
  ls.pop_back();
  body = bytes(join(ls));
  ASSERT_TRUE(u->setDataWithRestore(&body));
  EXPECT_EQ(u->getheartTime(), 250);
  EXPECT_EQ(u->getKillMonster(54), 0);
  EXPECT_EQ(u->getKillMonster(55), 1);
}

TEST_F(BackupTest, GarbledBodyIsRefusedAndNothingStored) {
  UserData* u = UserData::getInstance();
  u->setcoin(55);
  const char* bodies[] = {"",
                          "<html>Not Found</html>\n",
                          "8\n160\n",
                          "8\n-1\n56\n1\n2\n",
                          " 8\n160\n56\n1\n",
                          "8\n160\n56x\n1\n",
                          "8\n160\n99999999999\n1\n"};
  for (const char* text : bodies) {
    SCOPED_TRACE(text);
    // The nines make every body at least 200 bytes long. They also complete two cases: the empty
    // text becomes one huge number, and "8, 160" gets a third count far too large for an int. The
    // other cases have a count that is text, negative, led by a space, followed by a letter or too
    // large.
    const std::vector<std::uint8_t> body = bytes(std::string(text) + std::string(200, '9'));
    EXPECT_FALSE(u->setDataWithRestore(&body));
    EXPECT_EQ(u->getcoin(), 55);
    EXPECT_EQ(stored("USER_DATA_COIN"), "55");
    // A successful restore stores "false" here and writes the backup file, so an empty value and
    // no file show that refusal came before either step.
    EXPECT_EQ(stored("USER_DATA_STARTER"), "");
    EXPECT_FALSE(std::filesystem::exists(backupPath()));
  }
  EXPECT_FALSE(u->setDataWithRestore(nullptr));
  EXPECT_GE(env.logCount("UserData::setDataWithRestore"), 1);
}

TEST_F(BackupTest, BackupThatCannotReplaceTheOldFileReportsFailure) {
  // Makes the backup path itself a directory with something in it, which a file can neither be
  // opened over nor renamed onto.
  std::filesystem::create_directories(backupPath() + "/in-the-way");
  EXPECT_FALSE(UserData::getInstance()->makeBackupData());
  EXPECT_GE(env.logCount("UserData::makeBackupData"), 1);
}

}  // namespace
