/*
 * Sets, clears or flips the visible flag of a node in a single step. Each execute does nothing
 * without a target, and since the actions hold no settings, a clone is simply a new one.
 */
#include "eng/actions/visibility_actions.h"

#include "eng/node.h"

namespace eng {

Show* Show::create() { return createObject<Show>(); }

Show* Show::clone() const { return create(); }

void Show::execute() {
  if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return createObject<Hide>(); }

Hide* Hide::clone() const { return create(); }

void Hide::execute() {
  if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return createObject<ToggleVisibility>(); }

ToggleVisibility* ToggleVisibility::clone() const { return create(); }

void ToggleVisibility::execute() {
  if (target_) target_->setVisible(!target_->isVisible());
}

}  // namespace eng
