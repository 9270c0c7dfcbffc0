/*
 * Moves a node over time, either to a fixed point or by offsets. MoveTo writes absolute positions
 * between its start and its end, so it overrides moves made by others. MoveBy and MoveBySteps
 * share stepMoveBy, which compares the node's position with the one last written and keeps any
 * outside change. MoveBySteps also finds, from the overall progress, which of its moves is
 * running.
 */
#include "eng/actions/move_actions.h"

#include <algorithm>

#include "eng/actions/interpolate.h"
#include "eng/log.h"
#include "eng/node.h"

namespace eng {

namespace {
// Puts target a fraction t of delta along its path from `from`, after shifting the path by
// whatever moved the node since the last step (exactly 0 when nothing did); t of 1 ends exactly
// at from + delta.
void stepMoveBy(Node* target, Vec2& from, Vec2& previous, Vec2 delta, float t) {
  // With delta 10 from 0, t = 0.5 writes 5; if something then moves the node to 8, the path start
  // becomes 3 and the move ends at 13.
  from += target->position() - previous;
  const Vec2 p = t >= 1 ? from + delta : from + delta * t;
  target->setPosition(p);
  previous = p;
}
}  // namespace

MoveTo* MoveTo::create(float duration, Vec2 to) { return createObject<MoveTo>(duration, to); }

bool MoveTo::init(float duration, Vec2 to) {
  setDuration(duration);
  to_ = to;
  return true;
}

void MoveTo::start(Node* target) {
  FiniteTimeAction::start(target);
  from_ = target->position();
}

void MoveTo::update(float t) {
  if (target_) target_->setPosition(interpolate::lerp(from_, to_, t));
}

MoveTo* MoveTo::clone() const { return create(duration(), to_); }

MoveBy* MoveBy::create(float duration, Vec2 delta) { return createObject<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, Vec2 delta) {
  setDuration(duration);
  delta_ = delta;
  return true;
}

void MoveBy::start(Node* target) {
  FiniteTimeAction::start(target);
  from_ = target->position();
  // Must equal the current position, or the first update would take the difference for an outside
  // move.
  previous_ = from_;
}

void MoveBy::update(float t) {
  if (target_) stepMoveBy(target_, from_, previous_, delta_, t);
}

MoveBy* MoveBy::clone() const { return create(duration(), delta_); }

MoveBySteps* MoveBySteps::create(std::span<const Step> steps) { return createObject<MoveBySteps>(steps); }

bool MoveBySteps::init(std::span<const Step> steps) {
  // Checked before anything is written, as steps_ and ends_ have room for kMaxSteps entries.
  if (steps.size() == 0 || steps.size() > kMaxSteps) {
    log("MoveBySteps: %zu steps (1 to %zu)", steps.size(), kMaxSteps);
    return false;
  }
  count_ = 0;
  total_ = 0;
  for (const Step& s : steps) {
    // As MoveBy::init and Sequence::init: the duration held as a float, the ends summed in double.
    const float duration = std::max(0.0f, s.duration);
    steps_[count_] = {duration, s.delta};
    total_ += duration;
    ends_[count_++] = total_;
  }
  setDuration(static_cast<float>(total_));
  return true;
}

void MoveBySteps::start(Node* target) {
  FiniteTimeAction::start(target);
  current_ = 0;
  currentStarted_ = false;
}

void MoveBySteps::update(float t) {
  if (!target_) return;
  const double time = t >= 1 ? total_ : t * total_;
  // One update may finish several moves. With two moves of 1 s, t = 0.75 gives time 1.5: the first
  // is applied in full, then the second at 0.5.
  while (current_ < count_) {
    const Step& s = steps_[current_];
    if (!currentStarted_) {
      currentStarted_ = true;
      // Read only when the move's turn comes, after the previous move has put the node at its end.
      from_ = target_->position();
      previous_ = from_;
    }
    const double begin = current_ == 0 ? 0 : ends_[current_ - 1];
    // True for the move still running at this time, which is the last one to handle in this
    // update.
    const bool last = t < 1 && !reached(time, ends_[current_], total_);
    stepMoveBy(target_, from_, previous_, s.delta, last ? progressAt(time - begin, s.duration) : 1.0f);
    if (last) return;
    currentStarted_ = false;
    ++current_;
  }
}

MoveBySteps* MoveBySteps::clone() const { return create({steps_.data(), count_}); }

}  // namespace eng
