#include "Scene/LogoScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Network/game_server_fixture.h"
#include "Classes/support/host_activity.h"
#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/GameServerSettings.h"
#include "Scene/LoadingScene.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/WarningPopup.h"
#include "eng/director.h"
#include "eng/http/http_client.h"
#include "eng/image/image_decoder.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "eng/testkit/headless_screen.h"
#include "eng/testkit/node_search.h"
#include "eng/testkit/recorders.h"
#include "eng/text_label.h"
#include "support/drawing_test.h"
#include "support/engine_test.h"

namespace {

constexpr const char* kVersion = "1.0.0";
constexpr const char* kLogoSound = "Sound/game_se_logo_001.mp3";

// The logo screen against a loopback server that answers the version file as a test sets.
class LogoSceneTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    env.useProjectResources();
    tw::ui::installActivity({{"showUpdate", "()V"}, {"hideAd", "()V"}, {"showAd", "()V"}});
    eng::testkit::addArtFrames("frames-ui.txt");
    eng::testkit::addArtFrames("frames-logo.txt");
    UserData::getInstance()->gameVersion = kVersion;
    GameServerSettings::setServerAddress(server.address());
    eng::testkit::recordHttp();
  }
  void TearDown() override { eng::HttpClient::resetInstance(); }

  // Starts the logo scene with the server answering body (status 200 unless given).
  LogoScene* start(const std::string& body, int status = 200) {
    server.setReply({status, body});
    env.runScene(LogoScene::scene());
    return logo();
  }
  // The logo screen while it runs; null once another scene runs.
  static LogoScene* logo() {
    eng::Scene* running = eng::Director::instance().runningScene();
    if (!running || running->children().empty()) return nullptr;
    return dynamic_cast<LogoScene*>(running->children().front());
  }
  static LoadingScene* loading() {
    eng::Scene* running = eng::Director::instance().runningScene();
    if (!running || running->children().empty()) return nullptr;
    return dynamic_cast<LoadingScene*>(running->children().front());
  }
  // Hands the version reply over.
  void deliver() {
    ASSERT_TRUE(eng::HttpClient::instance().waitUntilIdle(20));
    env.stepFrames(1);
  }
  // Sprite child i of the screen: 0 the brand image, then logo 4 back, 4 front, 3 back ... 1 front.
  static eng::Sprite* sprite(LogoScene* screen, int i) { return dynamic_cast<eng::Sprite*>(screen->children().at(i)); }
  static int audioCalls(const std::string& prefix) {
    const auto& calls = eng::testkit::audio().calls();
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(prefix); }));
  }

  tw::ScriptedServer server;
};

TEST_F(LogoSceneTest, TheScreenAsksForTheVersionFileOnceAndHidesTheBanner) {
  LogoScene* screen = start(kVersion);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(eng::Director::instance().runningScene()->tag(), LogoScene::kSceneTag);
  EXPECT_EQ(screen->tag(), LogoScene::kLayerTag);
  const auto& records = eng::HttpClient::instance().records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].method, eng::HttpMethod::Get);
  EXPECT_EQ(records[0].url, server.address() + "/ZVR/get_version.php");
  deliver();
  EXPECT_EQ(server.targets(), std::vector<std::string>{"/ZVR/get_version.php"});
  EXPECT_EQ(eng::testkit::hostCalls("hideAd"), 1);
  EXPECT_EQ(eng::testkit::hostCalls("showAd"), 0);
  EXPECT_EQ(audioCalls("preloadEffect " + std::string(kLogoSound)), 1);
  EXPECT_EQ(audioCalls("stopMusic"), 1);
  EXPECT_EQ(audioCalls("stopAllEffects"), 1);
}

TEST_F(LogoSceneTest, TheFourLogosFollowEachOtherOnTheClockAndTheLoadingSceneFollowsAfterThreeSeconds) {
  LogoScene* screen = start(kVersion);
  eng::Sprite* brand = sprite(screen, 0);
  eng::Sprite* back4 = sprite(screen, 1);
  eng::Sprite* front4 = sprite(screen, 2);
  eng::Sprite* back3 = sprite(screen, 3);
  eng::Sprite* front3 = sprite(screen, 4);
  eng::Sprite* back2 = sprite(screen, 5);
  eng::Sprite* front2 = sprite(screen, 6);
  eng::Sprite* back1 = sprite(screen, 7);
  eng::Sprite* front1 = sprite(screen, 8);
  const eng::Size visible = eng::Director::instance().visibleSize();
  const eng::Vec2 centre(visible.width / 2, visible.height / 2);
  EXPECT_FALSE(brand->isVisible());
  EXPECT_FLOAT_EQ(brand->position().y, visible.height * 3.5f / 6.7f);
  for (eng::Sprite* s : {back4, front4, back3, front3, back2, front2, back1, front1}) {
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->position(), centre);
  }
  ASSERT_GT(front2->contentSize().width, 0);

  env.stepFrames(2);  // the zero delay, then logo 1
  EXPECT_TRUE(back1->isVisible() && front1->isVisible());
  EXPECT_FALSE(back2->isVisible() || front2->isVisible());
  EXPECT_EQ(audioCalls("playEffect " + std::string(kLogoSound)), 1);
  env.stepSeconds(0.25);
  EXPECT_NEAR(front1->scaleX(), 0.5f, 0.1f);
  env.stepSeconds(0.3);  // 0.55 s: logo 1 has shrunk, logo 2 slides
  EXPECT_FLOAT_EQ(front1->scaleX(), 0.0f);
  EXPECT_TRUE(back2->isVisible() && front2->isVisible());
  EXPECT_FALSE(back3->isVisible());
  env.stepSeconds(0.5);  // 1.05 s
  EXPECT_FLOAT_EQ(front2->position().x, centre.x + front2->contentSize().width);
  EXPECT_TRUE(back3->isVisible() && front3->isVisible());
  EXPECT_FALSE(back4->isVisible());
  env.stepSeconds(1.0);  // 2.05 s
  EXPECT_FLOAT_EQ(front3->position().x, centre.x + front3->contentSize().width);
  EXPECT_TRUE(back4->isVisible() && front4->isVisible());
  EXPECT_FALSE(brand->isVisible());
  env.stepSeconds(0.9);  // 2.95 s: logo 4 still slides down
  EXPECT_EQ(logo(), screen);
  EXPECT_GT(front4->position().y, centre.y - front4->contentSize().height);
  env.stepSeconds(0.1);
  env.stepFrames(1);
  ASSERT_NE(loading(), nullptr);
  EXPECT_EQ(loading()->getTarget(), LoadingScene::kTargetLogin);
}

TEST_F(LogoSceneTest, WithTheSoundEffectsOffTheLogosRunSilent) {
  UserData::getInstance()->setisSettingSoundEffect(false);
  start(kVersion);
  env.stepSeconds(3.1);
  EXPECT_EQ(audioCalls("playEffect"), 0);
  EXPECT_NE(loading(), nullptr);
}

// Body of the version file -> whether the update prompt shows at the end of the logos.
struct VersionCase {
  const char* what;
  std::string body;
  int status;
  bool prompt;
};

TEST_F(LogoSceneTest, TheUpdatePromptShowsWhenABodyOfTwoBytesOrMoreDiffersFromTheGamesVersion) {
  const VersionCase cases[] = {
      {"the same version", kVersion, 200, false},
      {"a newer version", "1.0.1", 200, true},
      {"the version and a line break", std::string(kVersion) + "\n", 200, true},
      {"two bytes", "ab", 200, true},
      {"an error page", "<html>Not Found</html>", 404, true},
      {"one byte", "1", 200, false},
      {"an empty body", "", 500, false},
      {"the version, a NUL byte and more", std::string(kVersion) + std::string("\0junk", 5), 200, false},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.what);
    LogoScene* screen = start(c.body, c.status);
    deliver();
    EXPECT_EQ(screen->getNeedUpdate(), c.prompt);
    env.stepSeconds(3.1);
    if (c.prompt) {
      ASSERT_EQ(logo(), screen);
      WarningPopup* popup = screen->getUpdatePopup();
      EXPECT_TRUE(popup->isVisible());
      EXPECT_TRUE(popup->getYesButton()->isVisible() && popup->getNoButton()->isVisible());
      EXPECT_FALSE(popup->getCloseButton()->isVisible());
      EXPECT_EQ(popup->getMessageLabel()->text(), DataGameSetup::sharedDataGameSetup()->getString(204));
    } else {
      EXPECT_NE(loading(), nullptr);
    }
  }
}

TEST_F(LogoSceneTest, NoServerMeansNoPrompt) {
  GameServerSettings::setServerAddress("http://127.0.0.1:1");
  LogoScene* screen = start(kVersion);
  deliver();
  EXPECT_FALSE(screen->getNeedUpdate());
  env.stepSeconds(3.1);
  EXPECT_NE(loading(), nullptr);
}

// The request holds the screen past its stage: its sheets go when it leaves, so that the "login"
// sheet that the loading scene adds again survives the late reply.
TEST_F(LogoSceneTest, AReplyAfterTheLogosHaveEndedBringsNoPromptAndLeavesTheNextSheetsAlone) {
  server.setReply({200, "2.0.0", true});
  env.runScene(LogoScene::scene());
  env.stepSeconds(3.1);
  ASSERT_NE(loading(), nullptr);
  EXPECT_EQ(audioCalls("unloadEffect " + std::string(kLogoSound)), 1);
  EXPECT_EQ(eng::SpriteFrameCache::instance().frameByName("Logo_001_b.png"), nullptr);
  eng::SpriteFrameCache::instance().addSpriteFramesWithFile("login.plist", "login.png");
  ASSERT_NE(eng::SpriteFrameCache::instance().frameByName("ui_shop_box_pop_001.png"), nullptr);
  server.release();
  deliver();
  EXPECT_NE(loading(), nullptr);
  EXPECT_EQ(audioCalls("unloadEffect " + std::string(kLogoSound)), 1);
  EXPECT_NE(eng::SpriteFrameCache::instance().frameByName("ui_shop_box_pop_001.png"), nullptr);
}

// The prompt's answer -> whether the host's update page opens; either answer goes on.
TEST_F(LogoSceneTest, EitherAnswerToThePromptGoesOnAndYesOpensTheUpdatePage) {
  struct Case {
    bool yes;
    bool loggedIn;
    int target;
  } cases[] = {
      {true, false, LoadingScene::kTargetLogin},
      {false, false, LoadingScene::kTargetLogin},
      {true, true, LoadingScene::kTargetMap},
      {false, true, LoadingScene::kTargetMap},
  };
  UserData::getInstance()->setisStory(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yes " << c.yes << " logged in " << c.loggedIn);
    UserData::getInstance()->setisAppLogin(c.loggedIn);
    const int pagesBefore = eng::testkit::hostCalls("showUpdate");
    LogoScene* screen = start("2.0.0");
    deliver();
    env.stepSeconds(3.5);
    ASSERT_EQ(logo(), screen);
    WarningPopup* popup = screen->getUpdatePopup();
    ASSERT_TRUE(popup->isVisible());
    if (c.yes)
      popup->onOk(nullptr);
    else
      popup->onClose(nullptr);
    EXPECT_EQ(eng::testkit::hostCalls("showUpdate") - pagesBefore, c.yes ? 1 : 0);
    EXPECT_FALSE(screen->getNeedUpdate());
    env.stepFrames(1);
    ASSERT_NE(loading(), nullptr);
    EXPECT_EQ(loading()->getTarget(), c.target);
  }
}

TEST_F(LogoSceneTest, OtherAnswersChangeNothing) {
  LogoScene* screen = start("2.0.0");
  deliver();
  env.stepSeconds(3.5);
  screen->onPopupNextAction(screen->getUpdatePopup(), 2);
  env.stepFrames(1);
  EXPECT_EQ(logo(), screen);
  EXPECT_TRUE(screen->getNeedUpdate());
  EXPECT_EQ(eng::testkit::hostCalls("showUpdate"), 0);
}

TEST_F(LogoSceneTest, ALoggedInPlayerGoesOnToTheMap) {
  UserData::getInstance()->setisStory(true);
  UserData::getInstance()->setisAppLogin(true);
  start(kVersion);
  deliver();
  env.stepSeconds(3.1);
  ASSERT_NE(loading(), nullptr);
  EXPECT_EQ(loading()->getTarget(), LoadingScene::kTargetMap);
}

}  // namespace

// ---- The logo screen drawn with the shipped art ----

class LogoScreenTest : public tw::DrawingTest<LogoSceneTest> {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    if (IsSkipped()) return;
    // The screen loads its own sheets: none of the bare frames of the lists.
    eng::SpriteFrameCache::instance().removeAll();
  }
  // Pixels (every other one each way) of rows y0 to y1 and columns x0 to x1, design points, that
  // are not the screen's white.
  static int coloured(const eng::Image& shot, int y0, int y1, int x0 = 0, int x1 = 640) {
    int n = 0;
    for (int y = y0; y < y1; y += 2)
      for (int x = x0; x < x1; x += 2)
        n += !eng::testkit::HeadlessScreen::near(eng::testkit::HeadlessScreen::pixelAt(shot, {float(x), float(y)}),
                                                 {255, 255, 255, 255}, 2);
    return n;
  }
};

TEST_F(LogoScreenTest, TheLogosBuildTheTitleCardInsideTheirSquareAndTheMarginsStayWhite) {
  start(kVersion);
  deliver();
  // The first front has gone: the title stands alone on white in the square's upper part; the
  // second front, white too, has come in over the rest (its left edge shaded, to show its wipe).
  env.stepSeconds(0.5);
  eng::Image shot = screen->read();
  EXPECT_GT(coloured(shot, 560, 800), 2000);
  EXPECT_EQ(coloured(shot, 160, 480, 60), 0);
  // Just before the screen leaves: the whole card, and the last front has slid into the margin
  // below without a trace, the margin above untouched.
  env.stepFrames(149);  // 179 frames in all: the last front moves on the 180th
  shot = screen->read();
  ASSERT_TRUE(screen->save(env, "logo.png"));
  EXPECT_GT(coloured(shot, 160, 800), 320 * 320 * 9 / 10);
  EXPECT_EQ(coloured(shot, 0, 160), 0);
  EXPECT_EQ(coloured(shot, 800, 960), 0);
  EXPECT_EQ(env.logCount("OpenGL error"), 0);
}

TEST_F(LogoScreenTest, TheUpdatePromptIsTheLogInSheetsDialogOverTheTitleCard) {
  start("1.0.1");
  deliver();
  env.stepSeconds(3.6);
  const eng::Image shot = screen->read();
  ASSERT_TRUE(screen->save(env, "update_prompt.png"));
  eng::Sprite* box = eng::testkit::findSpriteByFrameName(logo(), "ui_shop_box_pop_001.png");
  ASSERT_NE(box, nullptr);
  // The dialog's panel shows as its page draws it (a corner of it, away from the message).
  auto page = eng::loadImageFile("login.png");
  ASSERT_TRUE(page);
  const eng::Rect r = box->spriteFrame()->rect();
  const eng::Vec2 corner = box->convertToWorldSpace({30, 30});
  const std::uint8_t* want =
      page->at(static_cast<int>(r.origin.x) + 30, static_cast<int>(r.origin.y + r.size.height) - 31);
  EXPECT_TRUE(eng::testkit::HeadlessScreen::near(eng::testkit::HeadlessScreen::pixelAt(shot, corner),
                                                 {want[0], want[1], want[2], 255}));
}
