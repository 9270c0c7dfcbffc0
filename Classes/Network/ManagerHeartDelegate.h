// View listener of the heart clock.
#pragma once

class ManagerHeart;

class ManagerHeartDelegate {
 public:
  virtual ~ManagerHeartDelegate() = default;
  // The clock refreshed its state.
  virtual void updateView(ManagerHeart* manager) {}
};
