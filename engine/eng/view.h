// The window or surface the game draws into.
#pragma once

#include <string>

#include "eng/geometry.h"

namespace eng {

class View {
 public:
  virtual ~View() = default;
  // Frame size in pixels.
  virtual Size frameSize() const = 0;
  virtual void setTitle(const std::string& title) = 0;
  // Shows the drawn frame.
  virtual void present() = 0;
  // Pumps platform events into the director's input queue; false when the window was closed.
  virtual bool pollEvents() = 0;
};

}  // namespace eng
