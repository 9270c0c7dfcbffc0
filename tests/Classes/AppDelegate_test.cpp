#include "AppDelegate.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Data/DeviceDate.h"
#include "Data/UserData.h"
#include "HostAppPlatform.h"
#include "Scene/LogoScene.h"
#include "eng/director.h"
#include "eng/host/host_seam.h"
#include "eng/host/native/native_host_backend.h"
#include "eng/key_value_store.h"
#include "eng/scene.h"
#include "eng/view.h"
#include "support/engine_test.h"

namespace {

class StubView : public eng::View {
 public:
  eng::Size frameSize() const override { return {640, 960}; }
  void setTitle(const std::string& title) override { this->title = title; }
  void present() override {}
  bool pollEvents() override { return true; }
  std::string title;
};

// Records what the start-up asks of the platform and answers like a host of the given version.
class RecordingPlatform : public AppPlatform {
 public:
  explicit RecordingPlatform(std::optional<std::string> version) : version_(std::move(version)) {}
  eng::View* createView(const std::string& title) override {
    calls.push_back("createView " + title);
    // The platform keeps ownership and hands out a bare pointer. A second call would destroy the
    // view returned by the first.
    view = std::make_unique<StubView>();
    view->setTitle(title);
    return view.get();
  }
  std::optional<std::string> hostGameVersion() override {
    // Recorded even when the answer is nullopt, so a test can tell "asked and got nothing" from
    // "not asked".
    calls.push_back("getGameVersion");
    return version_;
  }
  std::vector<std::string> calls;
  std::unique_ptr<StubView> view;

 private:
  std::optional<std::string> version_;
};

class AppDelegateTest : public tw::EngineTest {
 protected:
  static bool logoSceneRuns() {
    eng::Scene* running = eng::Director::instance().runningScene();
    if (!running) return false;
    // Looks only at direct children: the logo scene is a node inside the running scene, not the
    // running scene itself.
    for (eng::Node* child : running->children())
      if (dynamic_cast<LogoScene*>(child)) return true;
    return false;
  }
  // The views belong to locals of the test body, which are gone by now, while the Director lives
  // on. A view left set would also make the next launch skip createView.
  void TearDown() override { eng::Director::instance().setView(nullptr); }
};

TEST_F(AppDelegateTest, LaunchKeepsTheHostVersionAndRunsTheLogoScene) {
  RecordingPlatform platform("1.0.7");
  AppDelegate app(&platform);
  // One second per frame and visible statistics are values the launch must overwrite, so the
  // checks below cannot pass on state that was left untouched.
  eng::Director::instance().setAnimationInterval(1.0);
  eng::Director::instance().setDisplayStats(true);
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  // Compares the whole list, so order matters as well: the view is made before the version is
  // asked for, and neither happens twice.
  EXPECT_EQ(platform.calls, (std::vector<std::string>{"createView My Game", "getGameVersion"}));
  EXPECT_EQ(eng::Director::instance().view(), platform.view.get());
  EXPECT_EQ(UserData::getInstance()->gameVersion, "1.0.7");
  EXPECT_FALSE(eng::Director::instance().displayStats());
  EXPECT_DOUBLE_EQ(eng::Director::instance().animationInterval(), 1.0 / 60.0);
  EXPECT_EQ(eng::Director::instance().designResolution().width, 640);
  EXPECT_EQ(eng::Director::instance().designResolution().height, 960);
  env.stepFrames(1);
  EXPECT_TRUE(logoSceneRuns());
}

TEST_F(AppDelegateTest, MissingHostMethodLeavesTheVersionEmpty) {
  RecordingPlatform platform(std::nullopt);
  AppDelegate app(&platform);
  StubView existing;
  eng::Director::instance().setView(&existing);
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  EXPECT_EQ(platform.calls, (std::vector<std::string>{"getGameVersion"}));  // a view was there already
  EXPECT_TRUE(UserData::getInstance()->gameVersion.empty());
  env.stepFrames(1);
  EXPECT_TRUE(logoSceneRuns());
}

TEST_F(AppDelegateTest, TallScreenShowsMoreDesignHeight) {
  RecordingPlatform platform("1");
  AppDelegate app(&platform);
  // The width decides the scale: 1080 / 640 = 1.6875, so 2340 pixels show 2340 / 1.6875 = about
  // 1386.7 design units instead of 960.
  eng::Director::instance().setFrameSize({1080, 2340});
  app.applicationDidFinishLaunching();
  EXPECT_FLOAT_EQ(eng::Director::instance().visibleSize().width, 640.0f);
  EXPECT_NEAR(eng::Director::instance().visibleSize().height, 640.0f * 2340.0f / 1080.0f, 0.01f);
}

TEST_F(AppDelegateTest, BackgroundStopsTheLoopAndForegroundAppliesTheTimeAway) {
  std::time_t now = 1712345678;
  // The source reads now by reference, so adding to the variable later moves the device's clock.
  DeviceDate::setTimeSource([&now] { return now; });
  eng::KeyValueStore::instance().set("USER_DATA_HEART", "3");
  RecordingPlatform platform("1");
  AppDelegate app(&platform);
  app.applicationDidFinishLaunching();
  env.stepFrames(1);

  app.applicationDidEnterBackground();
  EXPECT_FALSE(eng::Director::instance().isAnimating());
  const std::string stamp = eng::KeyValueStore::instance().get("USER_DATA_LASTPLAYTIME");
  EXPECT_EQ(stamp, std::to_string(DeviceDate::makeStamp(now)));

  // 1300 seconds away raise the hearts from 3 to 5. The stamp written on entering the background
  // must survive the return unchanged.
  now += 1300;
  app.applicationWillEnterForeground();
  EXPECT_TRUE(eng::Director::instance().isAnimating());
  EXPECT_EQ(UserData::getInstance()->getheart(), 5);
  EXPECT_EQ(eng::KeyValueStore::instance().get("USER_DATA_LASTPLAYTIME"), stamp);
}

// The host seam's native backend answering as the activity: the version text comes from
// "getGameVersion" on the object of "activityPointer".
TEST_F(AppDelegateTest, HostPlatformAsksTheActivityForTheVersion) {
  eng::NativeHostBackend& host = eng::HostSeam::native();
  const char* activity = HostAppPlatform::kActivityClass;
  auto object = std::make_shared<eng::NativeHostObject>(activity);
  // The lambda holds its own shared pointer, which keeps the activity object alive as long as the
  // registration. An object answer fills the second member of the value, a text answer the first.
  host.registerStatic(activity, "activityPointer", "()Ljava/lang/Object;",
                      [object](const eng::NativeHostObject*, const eng::HostArgs&) {
                        return eng::NativeHostValue{std::nullopt, object};
                      });
  host.registerMethod(activity, "getGameVersion", "()Ljava/lang/String;",
                      [](const eng::NativeHostObject*, const eng::HostArgs&) {
                        return eng::NativeHostValue{std::string("2.4.1"), nullptr};
                      });
  HostAppPlatform platform;
  AppDelegate app(&platform);
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  EXPECT_EQ(UserData::getInstance()->gameVersion, "2.4.1");
  std::vector<std::string> called;
  for (const eng::HostCallRecord& call : host.calls()) called.push_back(call.method.name);
  // The version first; then the logo scene, built as the first scene, hides the banner.
  EXPECT_EQ(called, (std::vector<std::string>{"activityPointer", "getGameVersion", "activityPointer", "hideAd"}));
  env.stepFrames(1);
  EXPECT_TRUE(logoSceneRuns());
}

TEST_F(AppDelegateTest, HostWithoutTheActivityLeavesTheVersionEmpty) {
  HostAppPlatform platform;
  AppDelegate app(&platform);
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  EXPECT_TRUE(UserData::getInstance()->gameVersion.empty());
  // The version ask, then the logo scene's banner call: neither finds the activity.
  ASSERT_EQ(eng::HostSeam::native().calls().size(), 2u);
  for (const eng::HostCallRecord& call : eng::HostSeam::native().calls())
    EXPECT_EQ(call.status, eng::HostStatus::NotFound) << call.method.name;
  env.stepFrames(1);
  EXPECT_TRUE(logoSceneRuns());
}

}  // namespace
