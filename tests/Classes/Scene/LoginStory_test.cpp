/*
 * Drives the login screen and the story screen with taps and stepped frames, then checks which
 * scene runs, what sounds and host calls were recorded and how the player's flags stand. Both
 * fixtures run a scene with env.runScene and look their screen up through shown<T>(), which also
 * tells whether a LoadingScene has taken over. That scene's target and option show where the
 * player is being sent. Audio calls add up over a test, so the loops that count sounds clear the
 * record on each pass.
 */
#include <gtest/gtest.h>

#include <string>

#include "Scene/LoadingScene.h"
#include "Scene/LoginScene.h"
#include "Scene/StoryScene.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/WarningPopup.h"
#include "eng/audio/recorder/audio_recorder.h"
#include "eng/menu.h"
#include "eng/sprite.h"
#include "eng/text_label.h"
#include "scene_fixture.h"

namespace tw {
namespace {

constexpr const char* kClick = "Sound/game_se_button_001.mp3";

class LoginSceneTest : public ScenesTest {
 protected:
  // String 152 is written before any screen is started, so the guest dialog has a known text to
  // compare with.
  void SetUp() override {
    ScenesTest::SetUp();
    ui::writeStrings(env, {{152, "Play as a guest?"}});
    returningPlayer();
  }
  LoginScene* start() {
    env.runScene(LoginScene::scene());
    return shown<LoginScene>();
  }
  // False while another screen runs, and also when the map is entered with a non-zero option such
  // as the story's 500.
  static bool leftForTheMap() {
    LoadingScene* loading = shown<LoadingScene>();
    return loading && loading->getTarget() == LoadingScene::kTargetMap && loading->getOption() == 0;
  }
};

TEST_F(LoginSceneTest, OnlyTheGuestAndFacebookButtonsAreOnTheScreen) {
  LoginScene* screen = start();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(eng::Director::instance().runningScene()->tag(), LoginScene::kSceneTag);
  EXPECT_EQ(screen->getMenu()->children().size(), 2u);
  // The restore button exists but has no parent, so it is not among the two children of the menu.
  EXPECT_EQ(screen->getRestoreButton()->parent(), nullptr);
  EXPECT_FALSE(screen->getStartLabel()->isVisible());
  EXPECT_EQ(eng::testkit::audioCalls("stopMusic"), 1);
}

TEST_F(LoginSceneTest, TheGuestDialogAsksAndOnlyItsYesMakesAGuestForTheMap) {
  for (int answer : {0, 1}) {
    SCOPED_TRACE(answer);
    // The flag and the audio record outlast a screen. Without the reset, clicks from the No pass
    // would add to the single click expected in the Yes pass.
    UserData::getInstance()->isGuestMode = false;
    eng::testkit::audio().clear();
    LoginScene* screen = start();
    tapNode(screen->getGuestButton());
    WarningPopup* dialog = screen->getGuestPopup();
    EXPECT_TRUE(dialog->isShown());
    EXPECT_EQ(dialog->getMessageLabel()->text(), "Play as a guest?");
    EXPECT_EQ(eng::testkit::audioCalls(kClick), 1);
    env.stepSeconds(0.4);
    tapNode(answer ? dialog->getYesButton() : dialog->getNoButton());
    // The scene change shows once a frame has been stepped after the tap.
    env.stepFrames(1);
    EXPECT_EQ(UserData::getInstance()->isGuestMode, answer == 1);
    EXPECT_EQ(leftForTheMap(), answer == 1);
    if (!answer) {
      EXPECT_EQ(shown<LoginScene>(), screen);
    }
  }
  // Kept in memory only.
  env.restart();
  // The Yes pass left the flag true, so false here means the restart dropped it.
  EXPECT_FALSE(UserData::getInstance()->isGuestMode);
}

TEST_F(LoginSceneTest, TheFacebookButtonAsksTheHostOrGoesStraightToTheMapWhenLoggedIn) {
  LoginScene* screen = start();
  tapNode(screen->getFacebookButton());
  EXPECT_EQ(eng::testkit::hostCalls("onFacebookLogin"), 1);
  EXPECT_EQ(shown<LoginScene>(), screen);
  UserData::getInstance()->setisAppLogin(true);
  screen = start();
  tapNode(screen->getFacebookButton());
  env.stepFrames(1);
  EXPECT_TRUE(leftForTheMap());
  // Still 1 over both taps: the first asked the host and stayed, the second found the login flag
  // set and made no request.
  EXPECT_EQ(eng::testkit::hostCalls("onFacebookLogin"), 1);
}

TEST_F(LoginSceneTest, ALogInReportedWhileTheDialogIsOpenLeavesAtTheNextFrame) {
  LoginScene* screen = start();
  tapNode(screen->getGuestButton());
  env.stepSeconds(0.4);
  // Nothing is tapped after this, so the screen has to notice the flag by itself while frames run,
  // even with the dialog open.
  UserData::getInstance()->setisAppLogin(true);
  env.stepFrames(2);
  EXPECT_TRUE(leftForTheMap());
  EXPECT_FALSE(UserData::getInstance()->isGuestMode);
}

TEST_F(LoginSceneTest, WithTheSoundEffectsOffTheButtonsAreSilent) {
  UserData::getInstance()->setisSettingSoundEffect(false);
  LoginScene* screen = start();
  tapNode(screen->getGuestButton());
  tapNode(screen->getFacebookButton());
  EXPECT_EQ(eng::testkit::audioCalls(kClick), 0);
}

class StorySceneTest : public ScenesTest {
 protected:
  StoryScene* start() {
    env.runScene(StoryScene::scene());
    return shown<StoryScene>();
  }
  // Taps next once the buttons are up, and lets the page change.
  void next(StoryScene* story) {
    // The menu is hidden while a page comes in, and a tap needs it visible. A failed assertion
    // here returns from next() only; the calling test goes on.
    ASSERT_LT(framesUntil([story] { return story->getMenu()->isVisible(); }), 120);
    // The last child of the menu is the next button; the first one is skip.
    tapNode(story->getMenu()->children().back());
  }
};

TEST_F(StorySceneTest, TheStoryIsSeenAtOnceAndItsFirstButtonsShowAfterHalfASecond) {
  StoryScene* story = start();
  EXPECT_TRUE(UserData::getInstance()->getisStory());
  env.restart();
  EXPECT_TRUE(UserData::getInstance()->getisStory());
  eng::testkit::addArtFrames("frames-scenes.txt");
  story = start();
  EXPECT_EQ(eng::testkit::audioCalls("playMusic Sound/game_story_001.mp3"), 1);
  EXPECT_EQ(story->getPage(), 0);
  EXPECT_EQ(story->getPicture()->frameName(), "game_story_001.png");
  // Checks both sides of the half second: at 0.4 s the caption is up without the buttons, and 0.1
  // s later they are there.
  env.stepSeconds(0.4);
  EXPECT_TRUE(story->getCaption()->isVisible());
  EXPECT_FALSE(story->getMenu()->isVisible());
  env.stepSeconds(0.1);
  EXPECT_TRUE(story->getMenu()->isVisible());
}

TEST_F(StorySceneTest, SixPagesThenTheMapWithTheTutorialUnlessFinishedOrLoggedIn) {
  // The option is 500 only when the tutorial is unfinished and the player is not logged in; either
  // flag alone brings it to 0.
  const struct {
    bool tutorial;
    bool login;
    int option;
  } cases[] = {{false, false, 500}, {true, false, 0}, {false, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    UserData* user = UserData::getInstance();
    user->setisTutorial(c.tutorial);
    user->setisAppLogin(c.login);
    eng::testkit::audio().clear();
    StoryScene* story = start();
    const char* captions[] = {"game_story_txt_001.png", "game_story_txt_002.png", "game_story_txt_003.png",
                              "game_story_txt_004.png", "game_story_txt_005.png", "game_story_txt_006.png"};
    // Five taps go from page 0 to page 5. Each pass waits for the page number and then for the
    // caption: after the first tap, page 1 and game_story_txt_002.png.
    for (int page = 0; page < 5; ++page) {
      next(story);
      ASSERT_LT(framesUntil([story, page] { return story->getPage() == page + 1; }), 120);
      const std::string caption = captions[page + 1];
      ASSERT_LT(framesUntil([story, caption] { return story->getCaption()->frameName() == caption; }), 120);
    }
    // Pictures are numbered from 001 at page 0, yet page 5 shows 005 with caption 006. That is why
    // five page changes give only four slide sounds.
    EXPECT_EQ(story->getPicture()->frameName(), "game_story_005.png");
    // Four slides with their sound; page 4 to 5 comes at once.
    EXPECT_EQ(eng::testkit::audioCalls("Sound/game_story_next_001.mp3"), 4);
    next(story);
    env.stepFrames(1);
    LoadingScene* loading = shown<LoadingScene>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getTarget(), LoadingScene::kTargetMap);
    EXPECT_EQ(loading->getOption(), c.option);
  }
}

TEST_F(StorySceneTest, SkipLeavesFromAnyPageAndTheSettingsSilenceIt) {
  UserData* user = UserData::getInstance();
  // Both settings are turned off before the scene starts, since the story's music begins with it.
  user->setisSettingBackgroundSound(false);
  user->setisSettingSoundEffect(false);
  StoryScene* story = start();
  next(story);
  ASSERT_LT(framesUntil([story] { return story->getPage() == 1; }), 120);
  ASSERT_LT(framesUntil([story] { return story->getMenu()->isVisible(); }), 120);
  EXPECT_EQ(eng::testkit::audioCalls("playMusic"), 0);
  // Page 0 to 1 is a change that slides, so a count of zero here comes from the setting.
  EXPECT_EQ(eng::testkit::audioCalls("Sound/game_story_next_001.mp3"), 0);
  tapNode(story->getMenu()->children().front());
  env.stepFrames(1);
  LoadingScene* loading = shown<LoadingScene>();
  ASSERT_NE(loading, nullptr);
  // Skipping from page 1 gives the same option as reading to the end with neither flag set.
  EXPECT_EQ(loading->getOption(), 500);
}

}  // namespace
}  // namespace tw
