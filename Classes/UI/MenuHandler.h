// A target object and one of its member handlers, bound as the engine's item call-back: the shape
// of every button and toggle handler of the game (`void onX(eng::Object* sender)`).
#pragma once

#include <functional>

#include "eng/object.h"

using MenuHandler = std::function<void(eng::Object* sender)>;

// Binds handler to target; empty when either is null. The target is not retained: it is the owner
// of the item, which outlives it.
template <class T, class U>
MenuHandler bindMenuHandler(T* target, void (U::*handler)(eng::Object*)) {
  if (!target || !handler) return {};
  U* self = target;
  return [self, handler](eng::Object* sender) { (self->*handler)(sender); };
}
