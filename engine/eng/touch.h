// One finger on the screen, in design points.
#pragma once

#include "eng/geometry.h"
#include "eng/object.h"

namespace eng {

class Touch : public Object {
 public:
  Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}
  // Touch id given by the platform (the desktop mouse is 0).
  int id() const { return id_; }
  // Current location in design points (origin lower-left of the visible area).
  Vec2 location() const { return location_; }
  Vec2 previousLocation() const { return previous_; }
  Vec2 startLocation() const { return start_; }
  // Moves the touch; the old location becomes the previous one.
  void moveTo(Vec2 location) {
    previous_ = location_;
    location_ = location;
  }

 private:
  int id_;
  Vec2 location_, previous_, start_;
};

}  // namespace eng
