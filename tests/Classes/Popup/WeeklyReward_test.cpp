// The weekly infinity reward: the check made at each build of the map interface layer, the popup
// that pays it, and the pending reward that survives an ended process or a rebuilt map.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>

#include "Classes/Popup/popup_fixture.h"
#include "Popup/InfinityRewardPop.h"
#include "UI/MyMenuItemSprite.h"
#include "eng/file_utils.h"
#include "eng/key_value_store.h"
#include "eng/layer.h"
#include "eng/text_label.h"

namespace {

// Noon, local time, of a day of 2026 (January 1 is a Thursday).
std::time_t day(int month, int mday) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = mday;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return std::mktime(&t);
}
const std::time_t kMondayWeek1 = day(1, 12);  // day 11 of the year: week 1
const std::time_t kSundayWeek2 = day(1, 18);  // day 17: week 2, a Sunday
const std::time_t kMondayWeek2 = day(1, 19);  // day 18: week 2

class WeeklyRewardTest : public tw::PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    makeLayer();
  }
  void makeLayer() {
    layer = eng::Layer::create();
    root->addChild(layer);
  }
  InfinityRewardPop* check(std::time_t now) {
    InfinityRewardPop* popup = InfinityRewardPop::checkWeeklyReward(layer, now);
    env.stepSeconds(0.4);
    return popup;
  }
  std::string backupFile() {
    EXPECT_TRUE(user()->makeBackupData());
    std::ifstream in(eng::FileUtils::instance().writablePath() + UserData::kBackupFileName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  eng::Layer* layer = nullptr;
};

TEST_F(WeeklyRewardTest, TheRewardOfAWeeksBestScore) {
  const struct {
    long best;
    int coins;
  } cases[] = {{5000000, 10000}, {4999999, 5000}, {1000000, 5000}, {999999, 1000}, {100000, 1000}, {99999, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(InfinityRewardPop::rewardForScore(c.best), c.coins) << c.best;
}

TEST_F(WeeklyRewardTest, TheFirstCheckEverOnlyStoresTheWeek) {
  user()->setinfinityScore(200000);
  EXPECT_EQ(check(kMondayWeek1), nullptr);
  EXPECT_EQ(user()->getoldWeek(), 1);
  EXPECT_EQ(user()->getinfinityScore(), 200000);
}

TEST_F(WeeklyRewardTest, ANewWeekPaysOnAcceptOnlyAndResetsTheScore) {
  user()->setoldWeek(1);
  user()->setinfinityScore(1234567);
  const int coins = user()->getcoin();
  EXPECT_EQ(check(kSundayWeek2), nullptr);  // not on a Sunday
  EXPECT_EQ(user()->getinfinityScore(), 1234567);
  InfinityRewardPop* popup = check(kMondayWeek2);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->parent(), layer);
  EXPECT_TRUE(popup->isShown());
  EXPECT_EQ(popup->getCoinLabel()->text(), "5,000");
  EXPECT_EQ(popup->getBestLabel()->text(), "1,234,567");
  EXPECT_EQ(user()->getinfinityScore(), 0);
  EXPECT_EQ(user()->getoldWeek(), 2);
  EXPECT_EQ(user()->getweeklyReward(), 5000);
  EXPECT_EQ(user()->getcoin(), coins);      // nothing before the button
  EXPECT_EQ(check(kMondayWeek2), nullptr);  // the rest of the week: nothing more
  eng::Ptr<InfinityRewardPop> hold(popup);
  tapNode(popup->getAcceptButton());
  EXPECT_EQ(user()->getcoin(), coins + 5000);
  EXPECT_EQ(user()->getweeklyReward(), 0);
  EXPECT_EQ(popup->parent(), nullptr);
  EXPECT_EQ(popup->childCount(), 0u);
}

TEST_F(WeeklyRewardTest, AScoreWithoutARewardIsStillResetAndTheWeekStored) {
  user()->setoldWeek(1);
  user()->setinfinityScore(99999);
  EXPECT_EQ(check(kMondayWeek2), nullptr);
  EXPECT_EQ(user()->getinfinityScore(), 0);
  EXPECT_EQ(user()->getoldWeek(), 2);
  EXPECT_EQ(user()->getweeklyReward(), 0);
}

TEST_F(WeeklyRewardTest, ARewardLeftByAnEndedProcessIsPaidOnceAtTheNextBuild) {
  user()->setoldWeek(1);
  user()->setinfinityScore(100000);
  ASSERT_NE(check(kMondayWeek2), nullptr);
  const int coins = user()->getcoin();
  // The process ends before the button is pressed.
  env.restart();
  SetUp();
  EXPECT_EQ(user()->getweeklyReward(), 1000);
  EXPECT_EQ(check(kMondayWeek2), nullptr);
  EXPECT_EQ(user()->getcoin(), coins + 1000);
  EXPECT_EQ(user()->getweeklyReward(), 0);
  EXPECT_EQ(env.logCount("the weekly reward of 1000 coins left pending is paid"), 1);
  env.restart();
  SetUp();
  check(kMondayWeek2);
  EXPECT_EQ(user()->getcoin(), coins + 1000);
}

TEST_F(WeeklyRewardTest, ACheckEndedAfterStoringTheRewardIsFinishedByTheNext) {
  // The reward of week 2 was stored; the process ended before the score and the week.
  user()->setoldWeek(1);
  user()->setinfinityScore(100000);
  user()->setweeklyReward(1000, 2);
  const int coins = user()->getcoin();
  env.restart();
  SetUp();
  EXPECT_EQ(check(kMondayWeek2), nullptr);
  EXPECT_EQ(user()->getcoin(), coins + 1000);
  EXPECT_EQ(user()->getoldWeek(), 2);
  EXPECT_EQ(user()->getinfinityScore(), 0);
}

TEST_F(WeeklyRewardTest, AMapRebuiltUnderThePopupPaysItOnceWhicheverSideComesFirst) {
  user()->setoldWeek(1);
  user()->setinfinityScore(100000);
  InfinityRewardPop* old = check(kMondayWeek2);
  ASSERT_NE(old, nullptr);
  eng::Ptr<InfinityRewardPop> hold(old);
  const int coins = user()->getcoin();
  // A restore rebuilds the map: the new build pays the pending reward...
  makeLayer();
  EXPECT_EQ(check(kMondayWeek2), nullptr);
  EXPECT_EQ(user()->getcoin(), coins + 1000);
  // ...and the old popup, should it still be tapped, pays nothing more.
  tapNode(old->getAcceptButton());
  EXPECT_EQ(user()->getcoin(), coins + 1000);
  EXPECT_EQ(old->parent(), nullptr);
}

TEST_F(WeeklyRewardTest, ThePendingRewardStaysOutOfTheBackupFileAndSurvivesARestore) {
  const std::string without = backupFile();
  user()->setweeklyReward(5000, 7);
  EXPECT_EQ(backupFile(), without);
  const std::vector<std::uint8_t> bytes(without.begin(), without.end());
  ASSERT_TRUE(user()->setDataWithRestore(&bytes));
  EXPECT_EQ(user()->getweeklyReward(), 5000);
  EXPECT_EQ(user()->getweeklyRewardWeek(), 7);
  // A damaged value reads as none pending, with a log line.
  eng::KeyValueStore::instance().set("USER_DATA_WEEKLYREWARD", "5000 x");
  env.restart();
  SetUp();
  EXPECT_EQ(user()->getweeklyReward(), 0);
  EXPECT_EQ(env.logCount("the pending weekly reward \"5000 x\" is damaged"), 1);
}

}  // namespace
