// Instant changes of a node's visibility.
#pragma once

#include "eng/actions/finite_time_action.h"

namespace eng {

// Makes the target visible.
class Show : public InstantAction {
 public:
  static Show* create();
  Show() = default;
  Show* clone() const override;

 protected:
  void execute() override;
};

// Makes the target invisible.
class Hide : public InstantAction {
 public:
  static Hide* create();
  Hide() = default;
  Hide* clone() const override;

 protected:
  void execute() override;
};

// Flips the target's visibility.
class ToggleVisibility : public InstantAction {
 public:
  static ToggleVisibility* create();
  ToggleVisibility() = default;
  ToggleVisibility* clone() const override;

 protected:
  void execute() override;
};

}  // namespace eng
