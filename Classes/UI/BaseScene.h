// Root layer of every scene but the loading scene: answers the back key with the host's exit
// prompt and holds the id of the effect sound the scene last started.
#pragma once

#include "eng/event_dispatcher.h"
#include "eng/layer.h"

class BaseScene : public eng::ColorLayer {
 public:
  BaseScene();
  // Removes the listeners registered for this node (not its children's).
  ~BaseScene() override;
  // Per-frame step (seconds); empty here, scenes that need one override and schedule it.
  void update(float dt) override;
  // Transparent, window-sized; clears every listener of the dispatcher (the scene being left stops
  // taking events here) and registers the back-key listener. False when the layer fails.
  bool init() override;
  // Key released: the back key asks the host for its exit prompt; every other key does nothing.
  virtual void onKeyReleased(eng::KeyCode code);

 protected:
  unsigned lastEffectId;  // id of the effect sound the scene last started; 0 none
};
