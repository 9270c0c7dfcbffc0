// The loading scene through which the game changes scene, as far as the battle is entered through
// it: the hand-over to the battle scene with its option. Loading the targets' sheets and the other
// targets come with the scenes and the world map.
#pragma once

#include "eng/layer.h"

namespace eng {
class Scene;
}

class LoadingScene : public eng::Layer {
 public:
  // Scene targets.
  static constexpr int kTargetLogo = 100;
  static constexpr int kTargetMap = 300;
  static constexpr int kTargetBattle = 400;
  static constexpr int kTargetTutorial = 500;
  static constexpr int kTargetStory = 600;
  static constexpr int kTargetLogin = 700;
  // Seconds the loading screen waits before it hands over.
  static constexpr float kWaitSeconds = 1.0f;

  // A new scene holding a loading layer for target with option and value.
  static eng::Scene* scene(int target, int option, int value);
  LoadingScene();
  ~LoadingScene() override;
  bool init(int target, int option, int value);

  // Hands over to the target: for the battle, GameScene::sharedScene() set up by the option (1 a
  // stage battle, 2 an infinity battle, any other nothing) behind a 0.1 s fade.
  void GoNextScene(float dt);

  int getTarget() const { return target; }
  int getOption() const { return option; }
  int getValue() const { return value; }

 private:
  int target;
  int option;
  int value;
};
