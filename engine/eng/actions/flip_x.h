// Mirroring a sprite horizontally.
#pragma once

#include "eng/actions/finite_time_action.h"

namespace eng {

// Sets the target sprite's horizontal flip; on a node that is not a sprite it logs one line and
// does nothing.
class FlipX : public InstantAction {
 public:
  // Autoreleased flip to `flipped`.
  static FlipX* create(bool flipped);
  FlipX() = default;
  bool init(bool flipped);
  FlipX* clone() const override;

 protected:
  void execute() override;

 private:
  bool flipped_ = false;
};

}  // namespace eng
