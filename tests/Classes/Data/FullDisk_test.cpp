// A session on a disk that fills up: no coin earned and no item bought goes back while the game
// runs, a backup made meanwhile reports failure, and what reached the disk survives a restart. Run
// on a real tmpfs of its own where the system allows a user namespace, and always on a simulated
// full disk (SQLite's writes failing).
#include <gtest/gtest.h>

#include <string>

#include "Data/UserData.h"
#include "eng/file_utils.h"
#include "eng/key_value_store.h"
#include "support/engine_test.h"
#include "support/small_disk.h"

namespace {

class FullDiskTest : public tw::EngineTest {
 protected:
  // The game's run on the disk: the same folders as a restart of the process would find.
  void startOn(tw::SmallDisk& disk) {
    env.restart();
    eng::FileUtils::instance().setWritablePath(disk.folder());
  }

  tw::Failures play(tw::SmallDisk& disk) {
    tw::Failures failures;
    auto check = [&failures](bool ok, const std::string& what) {
      if (!ok) failures.push_back(what);
    };
    auto holds = [&check](int coin, int item, const std::string& when) {
      UserData* user = UserData::getInstance();
      check(user->getcoin() == coin,
            when + ": " + std::to_string(user->getcoin()) + " coins, not " + std::to_string(coin));
      check(user->getitem1() == item,
            when + ": " + std::to_string(user->getitem1()) + " items, not " + std::to_string(item));
    };
    startOn(disk);
    UserData* user = UserData::getInstance();
    user->setcoin(1200);
    user->setitem1(2);
    check(eng::KeyValueStore::instance().unwrittenCount() == 0, "the first values reach the disk");

    disk.fill();
    int coin = 1200;
    int item = 2;
    for (int round = 1; round <= 5; ++round) {
      user->setcoin(coin += 150);  // a stage's reward
      user->setitem1(++item);      // a bought item
      // Every value read again from the store, as the backup and the scenes do.
      user->init();
      holds(coin, item, "round " + std::to_string(round) + " on the full disk");
    }
    check(eng::KeyValueStore::instance().unwrittenCount() == 2, "the full disk refuses the writes");
    check(!user->makeBackupData(), "a backup made while writes fail reports failure");
    holds(coin, item, "after the refused backup");
    check(env.logCount("UserData::makeBackupData the stored values cannot be written; no backup written") == 1,
          "the refused backup is logged");

    // A restart while the disk is full: what reached the disk is there.
    startOn(disk);
    holds(1200, 2, "restarted on the full disk");

    // With room again, the next write takes every held value with it, and a restart finds them.
    user = UserData::getInstance();
    user->setcoin(1300);
    disk.makeRoom();
    user->setitem1(7);
    check(eng::KeyValueStore::instance().unwrittenCount() == 0, "the held values are written with the next");
    check(user->makeBackupData(), "a backup with room again is made");
    startOn(disk);
    holds(1300, 7, "restarted with room");
    return failures;
  }
};

TEST_F(FullDiskTest, OnATmpfsNothingEarnedGoesBackAndWhatReachedTheDiskSurvives) {
  const std::optional<tw::Failures> failures =
      tw::onTmpfs(512 * 1024, [this](tw::SmallDisk& disk) { return play(disk); });
  if (!failures) GTEST_SKIP() << "no user namespace here for a tmpfs of its own; the simulated full disk covers this";
  for (const std::string& failure : *failures) ADD_FAILURE() << failure;
}

TEST_F(FullDiskTest, OnASimulatedFullDiskNothingEarnedGoesBackAndWhatReachedTheDiskSurvives) {
  const tw::Failures failures =
      tw::onSimulatedFullDisk(env.writablePath(), [this](tw::SmallDisk& disk) { return play(disk); });
  for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

}  // namespace
