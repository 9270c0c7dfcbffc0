/*
 * Implements small timed actions that can be chained and looped on a node. An action is started on
 * its target, stepped with the frame time until isDone, then stopped. When a step overshoots the
 * end of a timed action, Sequence and Forever pass the unused time on, so chains do not lose a
 * part of a frame at each joint. The factory functions at the end return autoreleased actions, and
 * the containers hold references to the actions they are given.
 */
#include "Puzzle/PuzzleActions.h"

#include <algorithm>

#include "eng/node.h"
#include "eng/ptr.h"
#include "eng/sprite.h"

namespace puzzle_actions {

namespace {

// An action with a duration; leftover() is the part of the last step past its end.
class Timed : public eng::Action {
 public:
  explicit Timed(float seconds) : duration_(seconds) {}
  void step(float dt) override {
    elapsed_ += dt;
    // A duration of zero goes straight to 1, which avoids a division by zero. The cap at 1 keeps
    // an overshooting step from carrying the target past its end.
    update(duration_ <= 0 ? 1.0f : std::min(1.0f, elapsed_ / duration_));
  }
  bool isDone() const override { return elapsed_ >= duration_; }
  float leftover() const { return std::max(0.0f, elapsed_ - duration_); }
  virtual void update(float t) = 0;

 protected:
  float duration_;
  float elapsed_ = 0;
};

class Move : public Timed {
 public:
  Move(float s, eng::Vec2 to) : Timed(s), to_(to) {}
  void start(eng::Node* t) override {
    Timed::start(t);
    // The origin is read at start rather than at creation, so a move inside a sequence sets out
    // from wherever the previous action left the node.
    from_ = t->position();
  }
  void update(float k) override { target_->setPosition(from_ + (to_ - from_) * k); }
  eng::Action* clone() const override { return new Move(duration_, to_); }

 private:
  eng::Vec2 from_, to_;
};

class Delay : public Timed {
 public:
  using Timed::Timed;
  void update(float) override {}
  eng::Action* clone() const override { return new Delay(duration_); }
};

class Call : public Timed {
 public:
  explicit Call(std::function<void()> fn) : Timed(0), fn_(std::move(fn)) {}
  void update(float) override {
    if (done_) return;
    // Set before the call, so the function runs once even if it causes this action to be stepped
    // again. A clone begins with the flag cleared and can call again.
    done_ = true;
    fn_();
  }
  eng::Action* clone() const override { return new Call(fn_); }

 private:
  std::function<void()> fn_;
  bool done_ = false;
};

class Frames : public Timed {
 public:
  Frames(std::vector<std::string> names, float per)
      : Timed(per * static_cast<float>(names.size())), names_(std::move(names)), per_(per) {}
  void update(float) override {
    if (names_.empty()) return;
    // Picks the frame from elapsed time. At 0.1 seconds per frame, 0.25 seconds gives index 2; the
    // clamp below holds the last frame once time runs past the end.
    std::size_t i = static_cast<std::size_t>(elapsed_ / per_);
    if (i >= names_.size()) i = names_.size() - 1;
    if (static_cast<int>(i) == shown_) return;
    shown_ = static_cast<int>(i);
    if (auto* sprite = dynamic_cast<eng::Sprite*>(target_)) sprite->setSpriteFrame(names_[i]);
  }
  eng::Action* clone() const override { return new Frames(names_, per_); }

 private:
  std::vector<std::string> names_;
  float per_;
  int shown_ = -1;
};

float leftoverOf(const eng::Action* a) {
  auto* t = dynamic_cast<const Timed*>(a);
  return t ? t->leftover() : 0;
}

// Runs its actions in order and can finish several in one step. With two delays of 0.5 and a step
// of 0.7, the first ends with 0.2 left over and the second receives that 0.2.
class Sequence : public Timed {
 public:
  explicit Sequence(std::vector<eng::Ptr<eng::Action>> list) : Timed(0), list_(std::move(list)) {}
  void step(float dt) override {
    while (index_ < list_.size()) {
      eng::Action* a = list_[index_].get();
      if (!started_) {
        a->start(target_);
        started_ = true;
      }
      // Keeps the current action alive while it runs, since a call-back may drop the last other
      // reference to it.
      eng::Ptr<eng::Action> hold(a);
      eng::Node* owner = target_;
      a->step(dt);
      if (!target_ || target_ != owner) return;  // stopped from inside a call-back
      if (!a->isDone()) return;
      dt = leftoverOf(a);
      a->stop();
      ++index_;
      started_ = false;
    }
  }
  bool isDone() const override { return index_ >= list_.size(); }
  void update(float) override {}
  eng::Action* clone() const override {
    std::vector<eng::Ptr<eng::Action>> copy;
    for (const auto& a : list_) {
      eng::Action* c = a->clone();
      copy.emplace_back(c);
      // clone hands over a reference and the list takes its own, so the first is given back here
      // to avoid a leak.
      c->release();
    }
    return new Sequence(std::move(copy));
  }

 private:
  std::vector<eng::Ptr<eng::Action>> list_;
  std::size_t index_ = 0;
  bool started_ = false;
};

class Forever : public eng::Action {
 public:
  explicit Forever(eng::Action* a) : inner_(a) {}
  void start(eng::Node* t) override {
    eng::Action::start(t);
    inner_->start(t);
  }
  void step(float dt) override {
    inner_->step(dt);
    if (!target_) return;
    if (inner_->isDone()) {
      const float rest = leftoverOf(inner_.get());
      inner_->stop();
      // A finished action keeps its elapsed time and position in the list, and start does not
      // reset them, so each round needs a fresh clone.
      eng::Action* fresh = inner_->clone();
      inner_ = fresh;
      fresh->release();
      inner_->start(target_);
      // Feeds the overshoot into the new round so that the loop keeps its rhythm.
      if (rest > 0) inner_->step(rest);
    }
  }
  bool isDone() const override { return false; }
  void stop() override {
    inner_->stop();
    eng::Action::stop();
  }

 private:
  eng::Ptr<eng::Action> inner_;
};

template <class T>
eng::Action* make(T* a) {
  a->autorelease();
  return a;
}

}  // namespace

eng::Action* moveTo(float seconds, eng::Vec2 p) { return make(new Move(seconds, p)); }
eng::Action* delay(float seconds) { return make(new Delay(seconds)); }
eng::Action* call(std::function<void()> fn) { return make(new Call(std::move(fn))); }
eng::Action* sequence(std::initializer_list<eng::Action*> actions) {
  std::vector<eng::Ptr<eng::Action>> list(actions.begin(), actions.end());
  return make(new Sequence(std::move(list)));
}
eng::Action* forever(eng::Action* action) { return make(new Forever(action)); }
eng::Action* frames(std::vector<std::string> names, float secondsPerFrame) {
  return make(new Frames(std::move(names), secondsPerFrame));
}
eng::Node* clipRect(float width, float height) {
  eng::Node* n = eng::Node::create();
  n->setContentSize(eng::Size(width, height));
  return n;
}

}  // namespace puzzle_actions
