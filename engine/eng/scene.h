// Scenes and the fade between two of them.
#pragma once

#include "eng/node.h"
#include "eng/ptr.h"

namespace eng {

// Root of a screen: the size of the visible area, placed by its lower-left corner.
class Scene : public Node {
 public:
  static Scene* create();
  Scene();
  bool init() override;
  // True for the fade scene.
  virtual bool isTransition() const { return false; }
};

// Fades the old scene out to a colour and the new one in, over `duration` seconds. Both scenes stay
// alive for its length; touches are off meanwhile. At its end the new scene becomes the running
// scene and the old one is released.
class FadeTransition : public Scene {
 public:
  static FadeTransition* create(float duration, Scene* next, Color3B color = Color3B::black());
  bool init(float duration, Scene* next, Color3B color);
  bool isTransition() const override { return true; }
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void draw(Renderer& renderer, const Transform& world) override;
  void visit(Renderer& renderer, const Transform& parent) override;
  Scene* incoming() const { return in_.get(); }
  Scene* outgoing() const { return out_.get(); }
  // Fade-colour opacity now, 0..255.
  std::uint8_t coverOpacity() const;

 private:
  friend class Director;
  void setOutgoing(Scene* out) { out_ = out; }
  Ptr<Scene> in_;
  Ptr<Scene> out_;
  Color3B color_;
  float duration_ = 0;
  float elapsed_ = 0;
  bool finished_ = false;
  bool suspending_ = false;  // holds one event suspension between onEnter and onExit
};

}  // namespace eng
