// A node that shows part of a sprite: a bar that grows from a midpoint, or a clockwise sweep.
#pragma once

#include <vector>

#include "eng/actions/progress_to.h"
#include "eng/node.h"
#include "eng/ptr.h"

namespace eng {

class Sprite;

// Its content size is its sprite's; the sprite is drawn by the bar, not as a child. Anchor at the
// centre by default.
class ProgressBar : public Node, public PercentageNode {
 public:
  enum class Type {
    Radial,  // a sweep clockwise from 12 o'clock about the midpoint
    Bar,     // a rectangle that grows from the midpoint along the change rate's axes
  };

  // Autoreleased bar over sprite (null: an empty bar of size 0 x 0), radial, at 0 percent.
  static ProgressBar* create(Sprite* sprite);
  ProgressBar();
  ~ProgressBar() override;
  bool init() override { return init(nullptr); }
  bool init(Sprite* sprite);

  void setSprite(Sprite* sprite);
  Sprite* sprite() const { return sprite_.get(); }
  void setType(Type type) { type_ = type; }
  Type type() const { return type_; }
  // Where the fill starts, as a fraction of the content size (each way clamped to 0..1): (0, 0)
  // grows a bar from the lower-left, (0.5, 0.5) from the centre; the centre of a sweep.
  void setMidpoint(Vec2 midpoint);
  Vec2 midpoint() const { return midpoint_; }
  // How much each axis of a bar follows the percentage (0..1): (1, 0) fills across, (0, 1) up.
  void setBarChangeRate(Vec2 rate);
  Vec2 barChangeRate() const { return rate_; }
  // Sweeps anticlockwise (radial only).
  void setReverseDirection(bool on) { reverse_ = on; }
  bool isReverseDirection() const { return reverse_; }
  // Fill in percent, clamped to 0..100.
  void setPercentage(float percentage) override;
  float percentage() const override { return percentage_; }

  // The visible part in node space (design points): for a bar its corners lower-left, lower-right,
  // upper-right, upper-left; for a sweep the midpoint and then the rim points clockwise from
  // 12 o'clock. Empty when nothing shows.
  std::vector<Vec2> shape() const;
  // Visible rectangle of a bar in the unit square of the content, for a fill of `fraction` (0..1).
  static Rect barRect(float fraction, Vec2 midpoint, Vec2 rate);
  // Sweep fan in the unit square: the centre, then the rim clockwise (reverse: anticlockwise) from
  // 12 o'clock to the angle of `fraction` (0..1) of a turn. Empty for 0.
  static std::vector<Vec2> radialFan(float fraction, Vec2 midpoint, bool reverse = false);

  void visit(Renderer& renderer, const Transform& parent) override;
  void draw(Renderer& renderer, const Transform& world) override;

 private:
  // The content size follows the sprite (whose frame may have changed).
  void syncSize();

  Ptr<Sprite> sprite_;
  Type type_;
  Vec2 midpoint_;
  Vec2 rate_;
  bool reverse_;
  float percentage_;
};

}  // namespace eng
