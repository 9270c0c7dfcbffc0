// The loading screen through which every change of scene after the first passes, as far as the
// battle reaches it: a scene holding a loading layer that keeps its target (300 map, 400 battle,
// ...), option and value. Loading the target's sheets and the hand-over to the target come with
// the scenes of the world map.
#pragma once

#include "eng/layer.h"

namespace eng {
class Scene;
}

class LoadingScene : public eng::Layer {
 public:
  // Targets of scene().
  static constexpr int kTargetLogo = 100;
  static constexpr int kTargetMap = 300;
  static constexpr int kTargetBattle = 400;
  static constexpr int kTargetTutorial = 500;
  static constexpr int kTargetStory = 600;
  static constexpr int kTargetLogin = 700;

  // A new scene (autoreleased) holding a loading layer for target, option and value.
  static eng::Scene* scene(int target, int option, int value);
  // A new autoreleased loading layer; null on failure.
  static LoadingScene* create(int target, int option, int value);

  LoadingScene();
  bool init() override;

  int getTarget() const { return target; }
  int getOption() const { return option; }
  int getValue() const { return value; }

 private:
  int target;
  int option;
  int value;
};
