// Base fixtures: every test gets its own TestEnvironment (manual clock, temp folders, captured log);
// SceneTest adds a running empty scene.
#pragma once

#include <gtest/gtest.h>

#include "eng/node.h"
#include "eng/scene.h"
#include "eng/testkit/test_kit.h"

namespace tw {

class EngineTest : public ::testing::Test {
 protected:
  eng::testkit::TestEnvironment env;
};

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    scene = eng::Scene::create();
    env.runScene(scene);
  }
  // A new plain node in the running scene.
  eng::Node* addNode() {
    eng::Node* n = eng::Node::create();
    scene->addChild(n);
    return n;
  }

  eng::Scene* scene = nullptr;
};

}  // namespace tw
