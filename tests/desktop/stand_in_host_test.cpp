#include "stand_in_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "Classes/support/local_server.h"
#include "Network/JniEntryPoints.h"
#include "eng/director.h"
#include "eng/host/host_seam.h"
#include "support/engine_test.h"

namespace {

using eng::HostSeam;

constexpr const char* kActivity = StandInHost::kActivityClass;

// One handler call: its arguments joined into a text, and the thread it ran on, so a test can
// check both the order and the origin of answers.
struct Answer {
  std::string what;
  std::thread::id thread;
};

class StandInHostTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    // The handlers run on the host's thread while the test thread goes on, so the push is made
    // under the mutex. Each handler keeps its own copy of this lambda, which points back at the
    // fixture.
    auto record = [this](std::string what) {
      std::lock_guard<std::mutex> lock(mutex);
      answers.push_back({std::move(what), std::this_thread::get_id()});
    };
    JniEntryPoints::setReciveBuyItemHandler(
        [record](const std::string& p, const std::string& o) { record("buy " + p + " " + o); });
    JniEntryPoints::setSetUserIdHandler([record](const std::string& id) { record("user " + id); });
    JniEntryPoints::setReciveBackupSuccessHandler([record](const std::string& r) { record("backup " + r); });
  }

  // Only the version and the user id are given; the remaining settings keep their defaults, under
  // which purchases succeed.
  StandInHost host{{"2.4.1", "user-77"}};
  std::mutex mutex;
  std::vector<Answer> answers;
};

TEST_F(StandInHostTest, GameVersionComesFromTheActivityObject) {
  // The start-up call: "activityPointer" first, then "getGameVersion" on what it returned.
  eng::HostResult activity = HostSeam::callStatic(kActivity, "activityPointer", "()Ljava/lang/Object;");
  ASSERT_TRUE(activity.ok() && activity.object);
  eng::HostResult version = HostSeam::callMethod(activity.object, kActivity, "getGameVersion", "()Ljava/lang/String;");
  ASSERT_TRUE(version.ok());
  EXPECT_EQ(version.text, "2.4.1");
}

TEST_F(StandInHostTest, AnswersComeLaterOnTheStandInsThroughTheEntryPoints) {
  tw::LocalServer server(env.writablePath());
  const std::string upload = server->address() + "/ZVR/player_backup.php";
  std::string backup = env.writablePath() + "userbackup.dat";
  std::ofstream(backup) << "1\n2\n";
  HostSeam::callOnActivity(kActivity, "Buy", "(Ljava/lang/String;)V", {std::string("item5")});
  HostSeam::callOnActivity(kActivity, "Buy", "(Ljava/lang/String;)V", {std::string("fullkey")});
  HostSeam::callOnActivity(kActivity, "onFacebookLogin", "()V");
  HostSeam::callOnActivity(kActivity, "onBackupData", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                           {upload, backup, std::string("user-77")});
  // The file with ".gone" added does not exist, so this upload fails before or without reaching
  // the store, and is still answered.
  HostSeam::callOnActivity(kActivity, "onBackupData", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                           {upload, backup + ".gone", std::string("user-77")});
  HostSeam::callOnActivity(kActivity, "onBackupData", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                           {server->address() + "/nowhere", backup, std::string("user-77")});
  host.waitForAnswers();
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<std::string> seen;
  for (const Answer& a : answers) {
    seen.push_back(a.what);
    EXPECT_NE(a.thread, std::this_thread::get_id()) << a.what;
  }
  // Answers keep the order of the calls. Order numbers count up per purchase, so item5 gets 1 and
  // fullkey gets 2. A backup answers 0 when stored and 1 when it failed, here once for the absent
  // file and once for the wrong path.
  EXPECT_EQ(seen, (std::vector<std::string>{"buy item5 standin-order-1", "buy fullkey standin-order-2", "user user-77",
                                            "backup 0", "backup 1", "backup 1"}));
  EXPECT_EQ(server->backups().get("user-77"), "1\n2\n");
}

TEST_F(StandInHostTest, CancelledPurchasesAreNeverAnswered) {
  StandInHost::Settings settings = host.settings();
  settings.purchaseSucceeds = false;
  StandInHost cancelling(settings);
  HostSeam::callOnActivity(kActivity, "Buy", "(Ljava/lang/String;)V", {std::string("item5")});
  cancelling.waitForAnswers();
  // The log line is the one sign that the call arrived, as a cancelled purchase reaches no
  // handler; without it, an empty list could also mean that Buy was never run.
  EXPECT_EQ(env.logCount("stand-in host: Buy item5 cancelled"), 1);
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_TRUE(answers.empty());
}

TEST_F(StandInHostTest, TheExitPromptEndsTheGameWhenConfirmed) {
  // The declined round goes first because nothing in the loop clears the director's ending state,
  // which the confirmed round leaves set.
  for (bool confirmed : {false, true}) {
    SCOPED_TRACE(confirmed);
    StandInHost::Settings settings = host.settings();
    settings.exitConfirmed = confirmed;
    StandInHost prompt(settings);
    HostSeam::callOnActivity(kActivity, "ShowExit", "()V");
    prompt.waitForAnswers();
    EXPECT_FALSE(eng::Director::instance().isEnding());  // not on the stand-in's thread
    // The confirmed exit takes effect in the main thread's next frame, so isEnding is checked
    // before and after this step.
    env.stepFrames(1);
    EXPECT_EQ(eng::Director::instance().isEnding(), confirmed);
  }
}

TEST_F(StandInHostTest, InAWindowThePersonIsAskedAtEachPurchaseTheExitPromptAndTheUpdatePage) {
  std::vector<StandInHost::Question> asked;
  std::vector<int> replies = {0, 1, 1, 0, 0};  // buy, cancel, keep playing, quit, OK
  StandInHost::Settings settings = host.settings();
  settings.purchaseSucceeds = false;  // the person decides, not the settings
  settings.exitConfirmed = false;
  // The reply is the index of the pressed button: with Buy and Cancel, 0 buys and 1 cancels.
  // Replies are used up from the front, so the list must hold one for each question asked, as
  // front() on an empty vector is undefined.
  settings.ask = [&](const StandInHost::Question& q) {
    asked.push_back(q);
    const int reply = replies.front();
    replies.erase(replies.begin());
    return reply;
  };
  StandInHost window(settings);
  HostSeam::callOnActivity(kActivity, "Buy", "(Ljava/lang/String;)V", {std::string("item5")});
  HostSeam::callOnActivity(kActivity, "Buy", "(Ljava/lang/String;)V", {std::string("fullkey")});
  HostSeam::callOnActivity(kActivity, "ShowExit", "()V");
  window.waitForAnswers();
  env.stepFrames(1);
  EXPECT_FALSE(eng::Director::instance().isEnding());
  HostSeam::callOnActivity(kActivity, "showUpdate", "()V");
  // No wait stands between showUpdate and this count, so its question has to be asked before the
  // call returns.
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0].text, "Buy \"item5\"? The purchase is not charged here.");
  EXPECT_EQ(asked[0].buttons, (std::vector<std::string>{"Buy", "Cancel"}));
  EXPECT_EQ(asked[1].text, "Buy \"fullkey\"? The purchase is not charged here.");
  EXPECT_EQ(asked[2].text, "Quit the game?");
  EXPECT_EQ(asked[2].buttons, (std::vector<std::string>{"Quit", "Keep playing"}));
  EXPECT_EQ(asked[3].title, "Update");
  EXPECT_EQ(asked[3].buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(env.logCount("stand-in host: Buy fullkey cancelled"), 1);
  {
    // The lock ends with this block, so it is not held during the next waitForAnswers, where a
    // handler on the host's thread could block on it.
    std::lock_guard<std::mutex> lock(mutex);
    // item5 is answered although purchaseSucceeds is false, which shows that the pressed button
    // overrides the setting.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].what, "buy item5 standin-order-1");
  }
  replies = {0};
  // The static showExit differs from the instance method ShowExit in the case of its first letter
  // and in how it is called, yet it has to lead to the same prompt.
  HostSeam::callStatic(kActivity, "showExit", "()V");
  window.waitForAnswers();
  env.stepFrames(1);
  EXPECT_TRUE(eng::Director::instance().isEnding());
}

TEST_F(StandInHostTest, WhenNoBoxCanBeShownTheSettingsDecide) {
  StandInHost::Settings settings = host.settings();
  // -1 is no button index and stands for a box that could not be shown. The purchase then falls
  // back to purchaseSucceeds, which is true by default, so one answer is expected.
  settings.ask = [](const StandInHost::Question&) { return -1; };
  StandInHost window(settings);
  HostSeam::callOnActivity(kActivity, "Buy", "(Ljava/lang/String;)V", {std::string("item5")});
  window.waitForAnswers();
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_EQ(answers.size(), 1u);
}

TEST_F(StandInHostTest, EveryAppActivityMethodOfTheBridgeIsThere) {
  struct Method {
    const char* name;
    const char* signature;
    bool isStatic;
  };
  // Name, signature and kind must match together: the static flag picks the lookup, so a method
  // registered as the wrong kind fails here.
  const Method methods[] = {
      {"activityPointer", "()Ljava/lang/Object;", true},
      {"getGameVersion", "()Ljava/lang/String;", false},
      {"onFacebookLogin", "()V", false},
      {"Buy", "(Ljava/lang/String;)V", false},
      {"onBackupData", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", false},
      {"showUpdate", "()V", false},
      {"ShowExit", "()V", false},
      {"showAd", "()V", false},
      {"hideAd", "()V", false},
      {"showFullAd", "()V", false},
      {"getOSversion", "()Ljava/lang/String;", true},
      {"getDeviceName", "()Ljava/lang/String;", true},
      {"showReview", "()V", true},
      {"showExit", "()V", true},
  };
  for (const Method& m : methods) {
    SCOPED_TRACE(m.name);
    EXPECT_TRUE(m.isStatic ? HostSeam::hasStatic(kActivity, m.name, m.signature)
                           : HostSeam::hasMethod(kActivity, m.name, m.signature));
  }
  // Only the presence of a text is checked, since its content depends on the machine.
  EXPECT_TRUE(HostSeam::callStatic(kActivity, "getOSversion", "()Ljava/lang/String;").text.has_value());
  HostSeam::callOnActivity(kActivity, "hideAd", "()V");
  EXPECT_EQ(env.logCount("stand-in host: hideAd"), 1);
}

TEST_F(StandInHostTest, LeavingUnregistersItsMethods) {
  { StandInHost second{{"x", "y"}}; }
  // The second host replaced the registrations of the fixture's host and removed them on leaving.
  // They are not handed back, so the method is gone even though the first host still exists.
  EXPECT_FALSE(HostSeam::hasStatic(kActivity, "activityPointer", "()Ljava/lang/Object;"));
}

// This needs no fixture, as settingsFromEnvironment is called without a host. It reads the
// variables anew at each call, and they are unset again afterwards because the environment is
// shared by the whole process.
TEST(StandInHostSettings, ReadFromTheEnvironmentWithDefaults) {
  ::unsetenv("TUMBLEWARD_GAME_VERSION");
  ::unsetenv("TUMBLEWARD_USER_ID");
  EXPECT_EQ(StandInHost::settingsFromEnvironment().gameVersion, "1.0.0");
  EXPECT_EQ(StandInHost::settingsFromEnvironment().userId, "standin-user");
  ::setenv("TUMBLEWARD_GAME_VERSION", "3.0", 1);
  ::setenv("TUMBLEWARD_USER_ID", "me", 1);
  EXPECT_EQ(StandInHost::settingsFromEnvironment().gameVersion, "3.0");
  EXPECT_EQ(StandInHost::settingsFromEnvironment().userId, "me");
  ::unsetenv("TUMBLEWARD_GAME_VERSION");
  ::unsetenv("TUMBLEWARD_USER_ID");
  EXPECT_TRUE(StandInHost::settingsFromEnvironment().purchaseSucceeds);
  EXPECT_TRUE(StandInHost::settingsFromEnvironment().exitConfirmed);
  ::setenv("TUMBLEWARD_PURCHASE", "cancel", 1);
  ::setenv("TUMBLEWARD_EXIT", "stay", 1);
  // The words "cancel" and "stay" turn the two defaults from true to false.
  EXPECT_FALSE(StandInHost::settingsFromEnvironment().purchaseSucceeds);
  EXPECT_FALSE(StandInHost::settingsFromEnvironment().exitConfirmed);
  ::unsetenv("TUMBLEWARD_PURCHASE");
  ::unsetenv("TUMBLEWARD_EXIT");
}

}  // namespace
