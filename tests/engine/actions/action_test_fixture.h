// Fixture of the action tests: a running scene with one plain node in it.
#pragma once

#include "eng/actions/actions.h"
#include "eng/node.h"
#include "eng/scene.h"
#include "support/engine_test.h"

namespace tw {

class ActionTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    node = addNode();
  }

  eng::Node* node = nullptr;
};

}  // namespace tw
