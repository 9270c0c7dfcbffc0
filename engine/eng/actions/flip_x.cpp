/*
 * Sets the horizontal flip of a sprite target in one instant step, through InstantAction's
 * execute; other nodes only cause a log line.
 */
#include "eng/actions/flip_x.h"

#include "eng/log.h"
#include "eng/sprite.h"

namespace eng {

FlipX* FlipX::create(bool flipped) { return createObject<FlipX>(flipped); }

bool FlipX::init(bool flipped) {
  flipped_ = flipped;
  return true;
}

FlipX* FlipX::clone() const { return create(flipped_); }

void FlipX::execute() {
  if (auto* sprite = dynamic_cast<Sprite*>(target_)) {
    sprite->setFlippedX(flipped_);
  } else if (target_) {
    log("FlipX: the target is not a sprite");
  }
}

}  // namespace eng
