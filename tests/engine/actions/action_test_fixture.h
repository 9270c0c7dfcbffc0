// Fixture of the action tests: a running scene with one plain node in it.
#pragma once

#include "eng/actions/actions.h"
#include "eng/node.h"
#include "eng/scene.h"
#include "support/engine_test.h"

namespace tw {

class ActionTest : public EngineTest {
 protected:
  void SetUp() override {
    scene = eng::Scene::create();
    env.runScene(scene);
    node = eng::Node::create();
    scene->addChild(node);
  }
  // A fresh node added to the running scene.
  eng::Node* addNode() {
    eng::Node* n = eng::Node::create();
    scene->addChild(n);
    return n;
  }

  eng::Scene* scene = nullptr;
  eng::Node* node = nullptr;
};

}  // namespace tw
