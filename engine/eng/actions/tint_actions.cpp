/*
 * Fades a node's colour between two end points that are fixed when the action starts. Both actions
 * read the node's current colour in start and interpolate from it in update. The relative one also
 * derives its end colour there, so starting it again adds the deltas to whatever colour the node
 * has by then.
 */
#include "eng/actions/tint_actions.h"

#include <algorithm>

#include "eng/actions/interpolate.h"
#include "eng/node.h"

namespace eng {

TintTo* TintTo::create(float duration, Color3B color) { return createObject<TintTo>(duration, color); }

bool TintTo::init(float duration, Color3B color) {
  setDuration(duration);
  to_ = color;
  return true;
}

void TintTo::start(Node* target) {
  FiniteTimeAction::start(target);
  from_ = target->color();
}

void TintTo::update(float t) {
  if (target_) target_->setColor(interpolate::lerp(from_, to_, t));
}

TintTo* TintTo::clone() const { return create(duration(), to_); }

TintBy* TintBy::create(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db) {
  return createObject<TintBy>(duration, dr, dg, db);
}

bool TintBy::init(float duration, std::int16_t dr, std::int16_t dg, std::int16_t db) {
  setDuration(duration);
  dr_ = dr;
  dg_ = dg;
  db_ = db;
  return true;
}

namespace {
// The sum is made as int, so it cannot wrap before the clamp: 250 + 10 gives 255, and 5 - 20 gives
// 0.
std::uint8_t addClamped(std::uint8_t c, int d) { return static_cast<std::uint8_t>(std::clamp(c + d, 0, 255)); }
}  // namespace

void TintBy::start(Node* target) {
  FiniteTimeAction::start(target);
  from_ = target->color();
  to_ = {addClamped(from_.r, dr_), addClamped(from_.g, dg_), addClamped(from_.b, db_)};
}

void TintBy::update(float t) {
  if (target_) target_->setColor(interpolate::lerp(from_, to_, t));
}

// Passes on the deltas, not to_, which belongs to one particular start.
TintBy* TintBy::clone() const { return create(duration(), dr_, dg_, db_); }

}  // namespace eng
