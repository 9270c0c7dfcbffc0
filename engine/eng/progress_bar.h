// A progress bar: a sprite shown in part, by a percentage. A bar fills a rectangle that grows from
// its midpoint along the change rate's axes; a radial one sweeps clockwise from twelve o'clock
// around its midpoint.
#pragma once

#include "eng/actions/progress_to.h"
#include "eng/node.h"
#include "eng/ptr.h"
#include "eng/sprite.h"

namespace eng {

class ProgressBar : public Node, public PercentageNode {
 public:
  enum class Type { Radial, Bar };

  // Bar over sprite (which it retains and draws in its own place, whatever the sprite's
  // position); radial, midpoint (0.5, 0.5), change rate (1, 1) and 0 percent at first.
  static ProgressBar* create(Sprite* sprite);
  ProgressBar();
  ~ProgressBar() override;
  bool init() override { return true; }
  bool init(Sprite* sprite);

  void setSprite(Sprite* sprite);
  Sprite* sprite() const { return sprite_.get(); }
  void setType(Type type) { type_ = type; }
  Type type() const { return type_; }
  // Where the fill starts, a fraction of the content size (0..1 each way).
  void setMidpoint(Vec2 midpoint);
  Vec2 midpoint() const { return midpoint_; }
  // Per axis, 1 when the bar grows along it, 0 when it is always full along it (bars only).
  void setBarChangeRate(Vec2 rate) { rate_ = rate; }
  Vec2 barChangeRate() const { return rate_; }
  // Sweeps anticlockwise (radial only).
  void setReverseDirection(bool on) { reverse_ = on; }
  bool isReverseDirection() const { return reverse_; }
  // Fill, 0..100 (values outside are clamped).
  void setPercentage(float percentage) override;
  float percentage() const override { return percentage_; }

  void draw(Renderer& renderer, const Transform& world) override;

 private:
  Ptr<Sprite> sprite_;
  Type type_;
  Vec2 midpoint_;
  Vec2 rate_;
  bool reverse_;
  float percentage_;
};

}  // namespace eng
