// Builders of the actions the board and its pieces run (moves, delays, call-backs, frame loops).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "eng/action.h"
#include "eng/geometry.h"

namespace eng {
class Node;
}

namespace puzzle_actions {

// Moves the target's position to p over seconds.
eng::Action* moveTo(float seconds, eng::Vec2 p);
// Waits seconds.
eng::Action* delay(float seconds);
// Calls fn once.
eng::Action* call(std::function<void()> fn);
// Runs the actions one after the other.
eng::Action* sequence(std::initializer_list<eng::Action*> actions);
// Repeats action for ever (action must be clonable).
eng::Action* forever(eng::Action* action);
// Shows the named frames on a sprite target, seconds per frame, once; the last frame stays.
eng::Action* frames(std::vector<std::string> names, float secondsPerFrame);
// A node clipping its children to (0, 0, width, height).
eng::Node* clipRect(float width, float height);

}  // namespace puzzle_actions
