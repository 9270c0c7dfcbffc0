// Sprites: a node showing a sprite frame or a texture. (Interface fixed; the frame cache,
// textures and drawing are filled in by their own files.)
#pragma once

#include <functional>
#include <string>

#include "eng/blend_func.h"
#include "eng/node.h"
#include "eng/ptr.h"

namespace eng {

struct Quad;
class ShaderProgram;
class Animation;
class SpriteFrame;
class Texture;

// Anchor at the centre by default. The content size is the frame's untrimmed size.
class Sprite : public Node {
 public:
  // Empty sprite (no frame, size 0 x 0).
  static Sprite* create();
  // Sprite of a whole image file; an unreadable file gives an empty sprite and one log line.
  static Sprite* create(const std::string& imageFile);
  // Sprite of a cached frame; a missing frame gives an empty sprite and one log line.
  static Sprite* createWithSpriteFrameName(const std::string& frameName);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  static Sprite* createWithTexture(Texture* texture);

  Sprite();
  ~Sprite() override;
  bool init() override;
  bool initWithFile(const std::string& imageFile);
  bool initWithSpriteFrameName(const std::string& frameName);
  bool initWithSpriteFrame(SpriteFrame* frame);
  bool initWithTexture(Texture* texture);

  // Shows frame; the content size becomes its untrimmed size.
  void setSpriteFrame(SpriteFrame* frame);
  // Shows the cached frame of that name (a missing frame: one log line, the sprite is unchanged).
  void setSpriteFrame(const std::string& frameName);
  // Shows frame, looked up under frameName beforehand (null: the sprite is unchanged).
  void setSpriteFrame(SpriteFrame* frame, const std::string& frameName);
  SpriteFrame* spriteFrame() const { return frame_.get(); }
  // Name of the frame shown, or empty.
  const std::string& frameName() const { return frameName_; }
  bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }
  // Plays animation's frames on this sprite with the timing of runAction(Animate), without an action
  // object: effects that come by the hundred cost a slot in one flat list. `done` is called in the
  // step that shows the last frame; stopAllActions(), stopActionByTag(tag) and clean-up stop the run
  // without calling it. A frame-showing action started after a run on the same sprite shows its
  // frames under the run's: play such frames as runs too.
  void runFrames(Animation* animation, std::function<void()> done = {}, int tag = -1);
  // Stops the first run with this tag (not an action: for frames that only ever play as runs).
  void stopFramesByTag(int tag);
  // True while a run with this tag plays on this sprite.
  bool isRunningFrames(int tag) const;
  // runFrames(), after which the sprite removes itself from its parent with clean-up in the same
  // step (after `done`), as AnimateAndRemove does.
  void runFramesAndRemove(Animation* animation, std::function<void()> done = {});
  // Shows the whole texture.
  void setTexture(Texture* texture);
  Texture* texture() const;
  void setFlippedX(bool on) { flipX_ = on; }
  void setFlippedY(bool on) { flipY_ = on; }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }
  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc blendFunc() const { return blend_; }
  // Program the sprite is drawn with (null: the renderer's built-in one).
  void setShaderProgram(ShaderProgram* program);
  ShaderProgram* shaderProgram() const { return program_.get(); }

  // The quad the sprite draws in world transform world, with its GL texture name; false when it
  // has no pixels to draw.
  bool quadFor(const Transform& world, Quad* quad, unsigned* texture) const;
  void draw(Renderer& renderer, const Transform& world) override;

 private:
  Ptr<SpriteFrame> frame_;
  Ptr<Texture> texture_;
  std::string frameName_;
  bool flipX_ = false;
  bool flipY_ = false;
  BlendFunc blend_;
  Ptr<ShaderProgram> program_;
};

}  // namespace eng
