// Listener of the battle tutorial's overlay: a step begins (the tutorial scene).
#pragma once

class GameTutorialLayer;

class GameTutorialLayerDelegate {
 public:
  // Step 1 to 37 begins (the overlay has run its start); does nothing by default.
  virtual void onNext(GameTutorialLayer* layer, int step) {}

 protected:
  ~GameTutorialLayerDelegate() = default;
};
