#include "eng/actions/remove_self.h"

#include "eng/node.h"
#include "eng/ptr.h"

namespace eng {

RemoveSelf* RemoveSelf::create() { return createObject<RemoveSelf>(); }

RemoveSelf* RemoveSelf::clone() const { return create(); }

void RemoveSelf::execute() {
  if (!target_) return;
  // The clean-up stops this action and clears target_; keep both alive until the call returns.
  Ptr<RemoveSelf> keep(this);
  Ptr<Node> node(target_);
  node->removeFromParent(true);
}

}  // namespace eng
