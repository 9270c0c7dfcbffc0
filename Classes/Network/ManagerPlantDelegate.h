// View listener of the farm model.
#pragma once

class ManagerPlant;

class ManagerPlantDelegate {
 public:
  virtual ~ManagerPlantDelegate() = default;
  // The farm changed.
  virtual void updateView(ManagerPlant* manager) {}
};
