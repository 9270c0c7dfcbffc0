/*
 * Starts without an owner; init clears it again, so setParentScene must follow init.
 */
#include "UI/BaseLayer.h"

BaseLayer::BaseLayer() : parentScene(nullptr) {}

BaseLayer::~BaseLayer() = default;

bool BaseLayer::init() {
  if (!eng::ColorLayer::init()) return false;
  parentScene = nullptr;
  return true;
}
