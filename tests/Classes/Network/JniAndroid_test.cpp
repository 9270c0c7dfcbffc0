/*
 * Checks the bridge between the game and its Android host in both directions. Calls to the host
 * are recorded and compared as text; answers come back either through the entry points on another
 * thread or directly on the bridge. An answer from the host's thread takes effect in a later
 * frame, so the tests step frames between an answer and its result. The bridge holds one pending
 * listener at a time, shared by purchases and social requests, and most of the cases turn on who
 * holds that place when the answer comes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Network/bridge_fixture.h"
#include "Data/UserData.h"
#include "Network/JniEntryPoints.h"
#include "Scene/MapScene.h"
#include "eng/boolean.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/key_value_store.h"

namespace {

using tw::BridgeListener;
using Texts = std::vector<std::string>;

class JniAndroidTest : public tw::BridgeTest {
 protected:
  // The host answers on a thread of its own, as a device does.
  template <class Fn>
  static void fromHostThread(Fn fn) {
    std::thread host(fn);
    // Joining at once means the entry point has returned before the test goes on, so whatever is
    // still undone afterwards is waiting for a frame and not for the thread.
    host.join();
  }
};

TEST_F(JniAndroidTest, APurchaseIsReportedAndHandedOverOnceOneFrameLater) {
  eng::Ptr<BridgeListener> shop(eng::createObject<BridgeListener>());
  bridge()->requestBuyItem(shop.get(), &BridgeListener::receive, "item5");
  EXPECT_EQ(hostCalls(), Texts{"Buy item5"});
  fromHostThread([] { JniEntryPoints::reciveBuyItem("item5", "order-1"); });
  // Nothing of the game is touched on the host's thread.
  EXPECT_EQ(requestsContaining("/ZVR/inapp_info.php"), 0);
  // The first frame runs the queued answer, which sends the report; the listener's turn comes in
  // the second.
  env.stepFrames(1);
  EXPECT_EQ(requestsContaining("/ZVR/inapp_info.php?fb_id=&item=item5&platform=android&order=order-1"), 1)
      << testing::PrintToString(requestsSent());
  EXPECT_TRUE(shop->received.empty());
  env.stepFrames(1);
  ASSERT_EQ(shop->received.size(), 1u);
  EXPECT_EQ(shop->received[0], (Texts{"item5", "order-1"}));
  // Further frames must not repeat the hand-over: the listener is released once it has been
  // served.
  env.stepFrames(10);
  EXPECT_EQ(shop->received.size(), 1u);
  EXPECT_FALSE(bridge()->hasListener());
}

TEST_F(JniAndroidTest, TheFullKeyPurchaseIsNotReportedButHandedOver) {
  eng::Ptr<BridgeListener> keys(eng::createObject<BridgeListener>());
  bridge()->requestBuyItem(keys.get(), &BridgeListener::receive, "fullkey0");
  // Called on the bridge directly, on the main thread, so no frame is needed to bring the answer
  // over from the host.
  bridge()->reciveBuyItem(eng::Text::create("fullkey0"), eng::Text::create("k-1"));
  env.stepFrames(2);
  EXPECT_EQ(requestsContaining("inapp_info"), 0);
  EXPECT_EQ(keys->received, (std::vector<Texts>{{"fullkey0", "k-1"}}));
}

TEST_F(JniAndroidTest, ASecondRequestTakesTheAnswerAndTwoAnswersHandOverOnceWithTheLater) {
  eng::Ptr<BridgeListener> first(eng::createObject<BridgeListener>());
  eng::Ptr<BridgeListener> second(eng::createObject<BridgeListener>());
  bridge()->requestBuyItem(first.get(), &BridgeListener::receive, "heart_buy_0");
  // Takes the single listener place from the first request, whose listener is then never called,
  // even for its own item.
  bridge()->requestBuyItem(second.get(), &BridgeListener::receive, "heart_buy_1");
  bridge()->reciveBuyItem(eng::Text::create("heart_buy_0"), eng::Text::create("o-1"));
  // This reference keeps the first result alive after the bridge drops it, so its count can still
  // be read: held includes the bridge's share and must fall by exactly one.
  eng::Ptr<eng::Object> earlier(bridge()->getResult());
  const int held = earlier->referenceCount();
  bridge()->reciveBuyItem(eng::Text::create("heart_buy_1"), eng::Text::create("o-2"));
  EXPECT_EQ(earlier->referenceCount(), held - 1);  // the bridge let go of the replaced result
  env.stepFrames(3);
  EXPECT_TRUE(first->received.empty());
  EXPECT_EQ(second->received, (std::vector<Texts>{{"heart_buy_1", "o-2"}}));
  // Only the hand-over is merged; both purchases are still reported to the server.
  EXPECT_EQ(requestsContaining("inapp_info"), 2);
}

TEST_F(JniAndroidTest, AListenerThatIsDestroyedWithdrawsAndTheAnswerIsOnlyReported) {
  {
    eng::Ptr<BridgeListener> popup(eng::createObject<BridgeListener>());
    bridge()->requestBuyItem(popup.get(), &BridgeListener::receive, "shopitem1");
  }
  env.stepFrames(1);  // the frame's release pool lets go of the popup
  EXPECT_FALSE(bridge()->hasListener());
  // Another object's withdrawal leaves a pending listener alone.
  eng::Ptr<BridgeListener> other(eng::createObject<BridgeListener>());
  eng::Ptr<BridgeListener> pending(eng::createObject<BridgeListener>());
  bridge()->requestBuyItem(pending.get(), &BridgeListener::receive, "shopitem2");
  // Withdrawal goes by the object given, so one that isn't the pending listener changes nothing.
  bridge()->deleteCallback(other.get());
  EXPECT_TRUE(bridge()->hasListener());
  // Empties the place again, so that the answer below finds nobody waiting.
  bridge()->deleteCallback(pending.get());

  fromHostThread([] { JniEntryPoints::reciveBuyItem("shopitem1", "o-9"); });
  env.stepFrames(3);
  EXPECT_EQ(requestsContaining("item=shopitem1"), 1);
  EXPECT_EQ(env.logCount("purchase shopitem1 (order o-9) with no listener waiting"), 1);
  EXPECT_TRUE(pending->received.empty());
}

TEST_F(JniAndroidTest, TheLogInStoresTheIdAndFlagAndAsksForThePicture) {
  const struct {
    const char* id;
    const char* picture;
  } cases[] = {{"user-9", "/user-9/picture"}, {"user-10", "/user-10/picture"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Both records are cleared for each id, as the checks below expect exactly one host call and
    // one request per round.
    eng::HttpClient::instance().clearRecords();
    eng::HostSeam::native().clearCalls();
    UserData::getInstance()->setisAppLogin(false);
    bridge()->onFacebookLogin(nullptr, nullptr);
    EXPECT_EQ(hostCalls(), Texts{"onFacebookLogin"});
    EXPECT_FALSE(bridge()->hasListener());
    fromHostThread([&c] { JniEntryPoints::setUserId(c.id); });
    // The host's thread only queues the log-in; flag and id change when the next frame runs it.
    EXPECT_FALSE(UserData::getInstance()->getisAppLogin());
    env.stepFrames(1);
    EXPECT_TRUE(UserData::getInstance()->getisAppLogin());
    EXPECT_EQ(UserData::getInstance()->getUserID()->str(), c.id);
    ASSERT_EQ(requestsSent().size(), 1u);
    EXPECT_NE(requestsSent()[0].find(c.picture), std::string::npos) << requestsSent()[0];
  }
}

TEST_F(JniAndroidTest, ALogInWithNoIdLogsNobodyInAndARepeatedOneStartsNoSecondDownload) {
  UserData* user = UserData::getInstance();
  user->setisAppLogin(false);
  const std::string before = user->getUserID()->str();
  // The host's null arrives as the empty text.
  fromHostThread([] { JniEntryPoints::setUserId(""); });
  env.stepFrames(1);
  EXPECT_FALSE(user->getisAppLogin());
  EXPECT_EQ(user->getUserID()->str(), before);
  EXPECT_TRUE(requestsSent().empty());
  EXPECT_EQ(env.logCount("JniAndroid: the host's log-in came with no user id; the player stays logged out"), 1);

  // Five log-ins are queued before one frame and run in order. A repeat of the id already logged
  // in asks for no picture, so five calls give two requests, and the last id stays.
  for (const char* id : {"user-9", "user-9", "user-9", "user-10", "user-10"})
    fromHostThread([id] { JniEntryPoints::setUserId(id); });
  env.stepFrames(1);
  EXPECT_TRUE(user->getisAppLogin());
  EXPECT_EQ(user->getUserID()->str(), "user-10");
  EXPECT_EQ(requestsContaining("/user-9/picture"), 1);
  EXPECT_EQ(requestsContaining("/user-10/picture"), 1);
  EXPECT_EQ(requestsSent().size(), 2u);
}

TEST_F(JniAndroidTest, TheBackupIsWrittenHandedToTheHostAndItsAnswerToldToTheMap) {
  MapScene* map = MapScene::getInstance();
  env.runRoot(map);
  // The id set here is the last part of the host call expected below, after the upload address and
  // the file path.
  bridge()->setUserId("player-1");
  // Bringing up the map makes host calls of its own, which would otherwise spoil the exact
  // comparison.
  eng::HostSeam::native().clearCalls();
  map->BackupStart();
  const std::string file = eng::FileUtils::instance().writablePath() + "userbackup.dat";
  EXPECT_EQ(hostCalls(), Texts{"onBackupData " + server->address() + "/ZVR/player_backup.php " + file + " player-1"});
  EXPECT_TRUE(std::filesystem::is_regular_file(file));

  // Success is the exact text "0". The "00" case shows that the answer is compared as text, since
  // read as a number it would also be zero.
  const struct {
    const char* answer;
    bool ok;
  } cases[] = {{"0", true}, {"00", false}, {"1", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    fromHostThread([&c] { JniEntryPoints::reciveBackupSuccess(c.answer); });
    env.stepFrames(1);
    EXPECT_EQ(map->lastBackupResult(), c.ok);
  }
}

TEST_F(JniAndroidTest, ABackupFileThatCannotBeWrittenIsNotUploadedAndFails) {
  MapScene* map = MapScene::getInstance();
  env.runRoot(map);
  eng::HostSeam::native().clearCalls();  // the map's own banner call
  // Puts a directory where the backup file belongs, and a child inside it keeps it from being
  // empty, so the path can't be opened for writing as a file.
  std::filesystem::create_directories(eng::FileUtils::instance().writablePath() + "userbackup.dat/blocked");
  map->BackupStart();
  env.stepFrames(1);
  EXPECT_EQ(hostCalls(), Texts{});
  // The failure is told to the map without any answer from the host, which was never called.
  EXPECT_EQ(map->lastBackupResult(), false);
}

TEST_F(JniAndroidTest, ABackupAnswerWithNoMapUpIsDropped) {
  fromHostThread([] { JniEntryPoints::reciveBackupSuccess("0"); });
  env.stepFrames(1);
  // Dropping the answer must not bring a map into being either.
  EXPECT_EQ(MapScene::existingInstance(), nullptr);
  EXPECT_EQ(env.logCount("backup result \"0\" with no map scene up; dropped"), 1);
}

TEST_F(JniAndroidTest, HostCallsAndTheirGuards) {
  bridge()->ShowAdMob(false);
  bridge()->ShowAdMob(true);
  bridge()->ShowFullAdMob();
  bridge()->onUpdateShow();
  bridge()->onBackPressed();
  EXPECT_EQ(hostCalls(), (Texts{"hideAd", "showAd", "showFullAd", "showUpdate", "ShowExit"}));
  // Missing host methods: nothing happens, a text result is null.
  EXPECT_EQ(bridge()->getOSVersion(), nullptr);
  EXPECT_EQ(bridge()->getDeviceName(), nullptr);
  // A friends request while a purchase waits does not reach the host.
  eng::Ptr<BridgeListener> shop(eng::createObject<BridgeListener>());
  bridge()->requestBuyItem(shop.get(), &BridgeListener::receive, "item5");
  eng::HostSeam::native().clearCalls();
  // The callback fails the test if it ever runs: the waiting purchase keeps its place and the
  // friends request is refused before it gets to the host.
  bridge()->requestFacebookFriends(nullptr, [](eng::Object*) { FAIL(); });
  EXPECT_TRUE(eng::HostSeam::native().calls().empty());
  bridge()->deleteCallback();
  // The refusal is tried first, because after the accepted answer the director is already ending
  // and the check would prove nothing.
  bridge()->responseCallback(false);
  EXPECT_FALSE(eng::Director::instance().isEnding());
  bridge()->responseCallback(true);
  EXPECT_TRUE(eng::Director::instance().isEnding());
}

}  // namespace

namespace {

TEST_F(JniAndroidTest, SocialAnswersStoreTheLogInAndHandOverAFlag) {
  std::vector<bool> flags;
  auto flag = [&flags](eng::Object* result) {
    auto* b = dynamic_cast<eng::Boolean*>(result);
    // Inside the lambda this assertion leaves only the lambda, but that is enough to keep a result
    // of another type from being dereferenced as null.
    ASSERT_NE(b, nullptr);
    flags.push_back(b->getValue());
  };
  UserData* user = UserData::getInstance();
  eng::Ptr<BridgeListener> scene(eng::createObject<BridgeListener>());
  bridge()->onKakaoLogin(scene.get(), flag);
  EXPECT_TRUE(bridge()->hasListener());
  bridge()->reciveKakaoLogin(true, eng::Text::create("kakao-1"));
  // The answer has been taken but not yet handed over, so the listener keeps its place until the
  // frames below.
  EXPECT_TRUE(bridge()->hasListener());
  env.stepFrames(2);
  EXPECT_FALSE(bridge()->hasListener());
  EXPECT_EQ(user->getUserID()->str(), "kakao-1");
  bridge()->onFacebookLogout(scene.get(), flag);
  bridge()->reciveFacebookLogout(false);
  env.stepFrames(2);
  // A logout answer of false still clears the log-in: the id becomes the text "null" and the flag
  // is dropped, while the listener receives the false as it came.
  EXPECT_EQ(user->getUserID()->str(), "null");
  EXPECT_FALSE(user->getisAppLogin());
  // With no listener the values change and nothing is handed over.
  bridge()->reciveFacebookLogin(true, eng::Text::create(""));
  env.stepFrames(2);
  EXPECT_TRUE(user->getisAppLogin());
  EXPECT_EQ(user->getUserID()->str(), "null");
  // One flag for each request that had a listener: true from the log-in, false from the logout,
  // and nothing from the last answer.
  EXPECT_EQ(flags, (std::vector<bool>{true, false}));
}

}  // namespace
