/*
 * Counts the ShowExit calls that a scene root makes to the host when the back key is released, and
 * checks which listeners and parent links roots and layers start with. The fixture installs the
 * host activity before each test, so the calls can be counted by name. Tests build a scene with a
 * bare root through sceneWithRoot, run it, send keys through env and compare the count.
 */
#include "UI/BaseScene.h"

#include <gtest/gtest.h>

#include "Classes/support/host_activity.h"
#include "UI/BaseLayer.h"
#include "UI/GameLayer.h"
#include "eng/director.h"
#include "eng/event_dispatcher.h"
#include "eng/menu.h"
#include "eng/scene.h"
#include "eng/testkit/recorders.h"
#include "support/engine_test.h"

namespace {

class SceneRoot : public BaseScene {};

// The scene holds the root as its child, so the pointer handed out through root stays good only
// while the scene or another owner keeps it.
eng::Scene* sceneWithRoot(BaseScene** root = nullptr) {
  eng::Scene* scene = eng::Scene::create();
  SceneRoot* r = eng::createObject<SceneRoot>();
  scene->addChild(r);
  if (root) *root = r;
  return scene;
}

class BaseSceneTest : public tw::EngineTest {
 protected:
  void SetUp() override { tw::ui::installActivity(); }
};

TEST_F(BaseSceneTest, EachReleaseOfTheBackKeyAsksForTheExitPromptOnce) {
  env.runScene(sceneWithRoot());
  env.keyPressed(eng::KeyCode::Back);
  env.keyPressed(eng::KeyCode::Back);
  EXPECT_EQ(eng::testkit::hostCalls("ShowExit"), 0);
  env.keyReleased(eng::KeyCode::Back);
  EXPECT_EQ(eng::testkit::hostCalls("ShowExit"), 1);
  env.keyReleased(eng::KeyCode::Back);
  EXPECT_EQ(eng::testkit::hostCalls("ShowExit"), 2);
  env.keyReleased(eng::KeyCode::Menu);
  env.keyReleased(eng::KeyCode::Enter);
  EXPECT_EQ(eng::testkit::hostCalls("ShowExit"), 2);
}

TEST_F(BaseSceneTest, TheBackKeyWorksOnEverySceneThatReplacesAnother) {
  env.runScene(sceneWithRoot());
  eng::Director::instance().replaceScene(sceneWithRoot());
  // Gives the director a frame to make the swap, so that the key reaches the new scene's root.
  env.stepFrames(1);
  env.keyReleased(eng::KeyCode::Back);
  EXPECT_EQ(eng::testkit::hostCalls("ShowExit"), 1);
}

TEST_F(BaseSceneTest, ASceneWithoutABaseSceneRootIgnoresTheBackKey) {
  env.runScene(eng::Scene::create());
  env.keyReleased(eng::KeyCode::Back);
  EXPECT_EQ(eng::testkit::hostCalls("ShowExit"), 0);
}

TEST_F(BaseSceneTest, AHostWithoutTheExitPromptIsNotCalled) {
  // Undoes what SetUp installed, so the root has no host method to call when the key comes.
  eng::HostSeam::native().clear();
  env.runScene(sceneWithRoot());
  env.keyReleased(eng::KeyCode::Back);
  EXPECT_EQ(eng::testkit::hostCalls("ShowExit"), 0);
}

TEST_F(BaseSceneTest, InitialisingARootLeavesTheRunningSceneWithoutListeners) {
  eng::Scene* old = eng::Scene::create();
  // The menu gives the running scene a listener of its own; without it the count of 1 below would
  // not show that the new root cleared the old ones.
  old->addChild(eng::Menu::create());
  env.runScene(old);
  eng::EventDispatcher& events = eng::Director::instance().eventDispatcher();
  ASSERT_GE(events.listenerCount(), 1u);
  BaseScene* root = nullptr;
  // This scene is never run, so the Ptr is what keeps it and its root alive.
  eng::Ptr<eng::Scene> next(sceneWithRoot(&root));
  EXPECT_EQ(events.listenerCount(), 1u);  // the new root's key listener alone
  root->removeFromParent(true);
  EXPECT_EQ(events.listenerCount(), 0u);
}

TEST_F(BaseSceneTest, BattleAndTutorialLayersStartWithoutAParentScene) {
  GameLayer* layer = eng::createObject<GameLayer>();
  BaseLayer* overlay = eng::createObject<BaseLayer>();
  EXPECT_EQ(layer->getParentScene(), nullptr);
  EXPECT_EQ(overlay->getParentScene(), nullptr);
  BaseScene* root = nullptr;
  eng::Ptr<eng::Scene> scene(sceneWithRoot(&root));
  layer->setParentScene(root);
  overlay->setParentScene(root);
  EXPECT_EQ(layer->getParentScene(), root);
  EXPECT_EQ(overlay->getParentScene(), root);
}

TEST_F(BaseSceneTest, AGameLayerLogsItsDestruction) {
  { eng::Ptr<GameLayer> layer(eng::createObject<GameLayer>()); }
  // A created object can outlive its last Ptr until the frame ends, so the log is read one frame
  // later.
  env.stepFrames(1);
  EXPECT_EQ(env.logCount("GameLayer::~GameLayer()"), 1);
}

}  // namespace
