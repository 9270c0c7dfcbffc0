#include "eng/action_manager.h"

#include <algorithm>
#include <utility>

#include "eng/action.h"
#include "eng/actions/animate.h"
#include "eng/actions/animation.h"
#include "eng/actions/finite_time_action.h"
#include "eng/log.h"
#include "eng/node.h"
#include "eng/record_pool.h"
#include "eng/sprite.h"
#include "eng/sprite_frame.h"

namespace eng {

// The actions of one node, in the order added; finished ones are dropped at compaction.
struct ActionList {
  static void* operator new(std::size_t size);
  static void operator delete(void* p);
  static RecordPool<ActionList>& pool();
  struct Entry {
    Action* action;
    std::uint64_t addedFrame;
    bool started;
    bool dead;
  };
  Node* target;  // null once the node is destroyed
  std::vector<Entry> actions;
  bool paused = false;
  bool dead = false;
  std::size_t live = 0;
};

RecordPool<ActionList>& ActionList::pool() {
  static RecordPool<ActionList> records;
  return records;
}

void* ActionList::operator new(std::size_t size) {
  (void)size;
  return pool().take();
}

void ActionList::operator delete(void* p) { pool().give(p); }

namespace {
// The one manager alive (the director's), for nodes destroyed when no director is current.
ActionManager* g_manager = nullptr;
}  // namespace

ActionManager::ActionManager() { g_manager = this; }

ActionManager::~ActionManager() {
  removeAll();
  // The nodes that outlive the manager forget it.
  for (const auto& list : order_)
    if (list->target) list->target->actions_ = nullptr;
  if (g_manager == this) g_manager = nullptr;
}

ActionList* ActionManager::find(const Node* target) { return target ? target->actions_ : nullptr; }

void ActionManager::forget(Node* node) {
  if (ActionList* list = std::exchange(node->actions_, nullptr)) list->target = nullptr;
  if (node->frameSlot_ == 0 || !g_manager) return;
  ActionManager& m = *g_manager;
  const std::uint32_t slot = node->frameSlot_ - 1;
  while (m.laneTargets_[slot].node == node && m.laneTargets_[slot].head >= 0) m.dropRun(m.laneTargets_[slot].head);
}

void ActionManager::add(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  ActionList* list = target->actions_;
  if (!list) {
    auto fresh = std::make_unique<ActionList>();
    fresh->target = target;
    list = fresh.get();
    target->actions_ = list;
    order_.push_back(std::move(fresh));
  }
  // A list with nothing live takes the state of its node given now.
  if (list->live == 0) list->paused = paused;
  action->retain();
  list->actions.push_back({action, frame_, false, false});
  ++list->live;
  ++entries_;
}

// Stops and drops one entry; the list itself is compacted later, at a point where nothing walks it.
void ActionManager::finishEntry(ActionList& list, std::size_t i) {
  ActionList::Entry& entry = list.actions[i];
  if (entry.dead) return;
  entry.dead = true;
  --list.live;
  ++garbage_;
  Action* a = entry.action;
  // stop() and the release may run code that adds to the same list: no reference to entry after.
  if (entry.started) a->stop();
  a->release();
}

void ActionManager::remove(Action* action, Node* target) {
  ActionList* list = find(target);
  if (!list || !action) return;
  ++busy_;
  for (std::size_t i = 0; i < list->actions.size(); ++i) {
    if (list->actions[i].dead || list->actions[i].action != action) continue;
    finishEntry(*list, i);
    break;
  }
  --busy_;
  compactIfIdle(false);
}

void ActionManager::removeByTag(int tag, Node* target) {
  if (ActionList* list = find(target)) {
    ++busy_;
    for (std::size_t i = 0; i < list->actions.size(); ++i) {
      if (list->actions[i].dead || list->actions[i].action->tag() != tag) continue;
      finishEntry(*list, i);
      --busy_;
      compactIfIdle(false);
      return;
    }
    --busy_;
    compactIfIdle(false);
  }
  removeFramesByTag(tag, target);
}

void ActionManager::removeAllFromTarget(Node* target) {
  if (target && target->frameSlot_ != 0) stopRuns(target);
  ActionList* list = find(target);
  if (!list) return;
  ++busy_;
  // Stopping may run code that adds actions to the same target: walk by index; those added
  // meanwhile are stopped too.
  for (std::size_t i = 0; i < list->actions.size(); ++i) finishEntry(*list, i);
  --busy_;
  compactIfIdle(false);
}

void ActionManager::removeAll() {
  // A list whose node is gone (destroyed while no director was current) still holds its actions:
  // they are let go without a stop, which would reach the node.
  ++busy_;
  for (std::size_t i = 0; i < order_.size(); ++i) {
    ActionList& list = *order_[i];
    if (list.dead || list.live == 0) continue;
    if (list.target) {
      removeAllFromTarget(list.target);
      continue;
    }
    for (ActionList::Entry& e : list.actions) {
      if (e.dead) continue;
      e.dead = true;
      --list.live;
      ++garbage_;
      e.action->release();
    }
  }
  --busy_;
  compactIfIdle(false);
  std::vector<Node*> runTargets;
  for (const FrameTarget& t : laneTargets_)
    if (t.node) runTargets.push_back(t.node);
  for (Node* t : runTargets) stopRuns(t);
  if (busy_ == 0) compactRuns();
}

void ActionManager::compactIfIdle(bool endOfPass) {
  // Entries are dropped only where no loop and no removal further up the stack holds them. Between
  // passes only once the dead make up half the entries, so that removing many targets one by one
  // (a scene torn down) costs linear time, not quadratic.
  if (busy_ > 0 || garbage_ == 0) return;
  // After a pass once an eighth of the entries are dead: effects that end by the hundred each frame
  // do not make every frame walk every target.
  if (garbage_ <= 64 || garbage_ * (endOfPass ? 8 : 2) <= entries_) return;
  ++busy_;
  for (auto& list : order_) {
    entries_ -= std::erase_if(list->actions, [](const ActionList::Entry& x) { return x.dead; });
    if (list->actions.empty()) {
      list->dead = true;
      if (list->target) list->target->actions_ = nullptr;
    }
  }
  std::erase_if(order_, [](const std::unique_ptr<ActionList>& t) { return t->dead; });
  garbage_ = 0;
  --busy_;
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
  ActionList* list = find(target);
  if (!list) return nullptr;
  for (const ActionList::Entry& e : list->actions)
    if (!e.dead && e.action->tag() == tag) return e.action;
  return nullptr;
}

std::size_t ActionManager::runningCount(const Node* target) const {
  ActionList* list = find(target);
  std::size_t n = list ? list->live : 0;
  if (target && target->frameSlot_ != 0) n += laneTargets_[target->frameSlot_ - 1].count;
  return n;
}

std::size_t ActionManager::totalCount() const {
  std::size_t n = laneLive_;
  for (const auto& list : order_) n += list->live;
  return n;
}

void ActionManager::pauseTarget(Node* target) {
  if (ActionList* list = find(target)) list->paused = true;
  if (target && target->frameSlot_ != 0) pauseRuns(target, true);
}

void ActionManager::resumeTarget(Node* target) {
  if (ActionList* list = find(target)) list->paused = false;
  if (target && target->frameSlot_ != 0) pauseRuns(target, false);
}

void ActionManager::update(float dt, std::uint64_t frame) {
  frame_ = frame;
  ++busy_;
  // Targets given their first action during this pass lie past targetCount: stepped from the next
  // frame. Dead targets are skipped here and dropped by compactIfIdle once no pass runs.
  const std::size_t targetCount = order_.size();
  for (std::size_t ti = 0; ti < targetCount; ++ti) {
    ActionList* list = order_[ti].get();
    if (list->dead || list->paused || list->live == 0 || !list->target) continue;
    Node* target = list->target;
    target->retain();  // an action may remove and release its own node
    // Actions added during this pass (also to this target) are first stepped next frame.
    const std::size_t count = list->actions.size();
    for (std::size_t i = 0; i < count && !list->dead && !list->paused; ++i) {
      ActionList::Entry& e = list->actions[i];
      if (e.dead || e.addedFrame == frame) continue;
      Action* a = e.action;
      a->retain();
      if (!e.started) {
        e.started = true;
        a->start(target);
      }
      if (!list->actions[i].dead) a->step(dt);
      // The step may have stopped the action or grown the vector: look the entry up again.
      if (!list->actions[i].dead && a->isDone()) finishEntry(*list, i);
      a->release();
    }
    target->release();
  }
  stepRuns(dt, frame);
  --busy_;
  compactIfIdle(true);
  if (busy_ == 0 && laneGarbage_ > 64 && laneGarbage_ * 8 > lane_.size()) compactRuns();
}

// ---- Frame runs --------------------------------------------------------------------------------

void ActionManager::addFrames(Animation* animation, Sprite* sprite, bool paused, bool removeAtEnd,
                              std::function<void()> done, int tag) {
  if (!animation || !sprite) {
    log("ActionManager::addFrames: no %s", animation ? "sprite" : "animation");
    return;
  }
  animation->retain();
  const float duration = std::max(0.0f, animation->loopDuration() * static_cast<float>(animation->loops()));
  const std::uint32_t target = frameTargetOf(sprite, paused);
  std::int32_t run;
  if (!freeDetails_.empty()) {
    run = static_cast<std::int32_t>(freeDetails_.back());
    freeDetails_.pop_back();
    detail(run) = RunDetail{};
  } else {
    run = static_cast<std::int32_t>(details_.size());
    details_.emplace_back();
  }
  RunClock& c = lane_.emplace_back();
  c.addedFrame = frame_;
  c.run = static_cast<std::uint32_t>(run);
  c.paused = laneTargets_[target].paused;
  RunDetail& r = detail(run);
  r.clock = static_cast<std::uint32_t>(lane_.size() - 1);
  r.duration = duration;
  r.names = static_cast<std::uint32_t>(animation->frameNames().size());
  r.total = r.names * animation->loops();
  r.period = r.total == 0 ? 0 : static_cast<double>(duration) / static_cast<double>(r.total);
  r.target = target;
  r.tag = tag;
  r.removeAtEnd = removeAtEnd;
  r.sprite = sprite;
  r.animation = animation;
  r.done = std::move(done);
  link(run);
  ++laneLive_;
}

std::uint32_t ActionManager::frameTargetOf(Node* node, bool paused) {
  if (node->frameSlot_ != 0) return node->frameSlot_ - 1;
  std::uint32_t slot;
  if (!freeTargets_.empty()) {
    slot = freeTargets_.back();
    freeTargets_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(laneTargets_.size());
    laneTargets_.emplace_back();
  }
  laneTargets_[slot] = FrameTarget{node, -1, -1, 0, 0, paused};
  node->frameSlot_ = slot + 1;
  return slot;
}

void ActionManager::link(std::int32_t run) {
  RunDetail& r = detail(run);
  FrameTarget& t = laneTargets_[r.target];
  r.prev = t.tail;
  r.next = -1;
  if (t.tail >= 0)
    detail(t.tail).next = run;
  else
    t.head = run;
  t.tail = run;
  ++t.count;
  if (r.tag != -1) ++t.tagged;
}

// Takes a run out of its target's chain and frees its id; its clock stays in the lane, dead, until
// compactRuns().
void ActionManager::dropRun(std::int32_t run) {
  RunDetail& r = detail(run);
  if (!r.animation) return;
  lane_[r.clock].dead = true;
  --laneLive_;
  ++laneGarbage_;
  FrameTarget& t = laneTargets_[r.target];
  if (r.prev >= 0)
    detail(r.prev).next = r.next;
  else
    t.head = r.next;
  if (r.next >= 0)
    detail(r.next).prev = r.prev;
  else
    t.tail = r.prev;
  if (r.tag != -1) --t.tagged;
  if (--t.count == 0) {
    // The node is alive here: runs end in a step that holds it, or are stopped by it.
    t.node->frameSlot_ = 0;
    t.node = nullptr;
    freeTargets_.push_back(r.target);
  }
  // What the run holds is let go after the record is free: letting go may run code that adds runs.
  std::function<void()> done = std::move(r.done);
  Ptr<SpriteFrame> original = std::move(r.original);
  Animation* a = std::exchange(r.animation, nullptr);
  freeDetails_.push_back(static_cast<std::uint32_t>(run));
  done = nullptr;
  original.reset();
  a->release();
}

void ActionManager::stopRuns(const Node* node) {
  if (node->frameSlot_ == 0) return;
  const std::uint32_t slot = node->frameSlot_ - 1;
  // Dropping the last run frees the slot: walk while this node still owns it.
  while (laneTargets_[slot].node == node && laneTargets_[slot].head >= 0) stopRun(laneTargets_[slot].head);
}

void ActionManager::stopRun(std::int32_t run) {
  RunDetail& r = detail(run);
  if (r.started && r.original && r.animation->restoreOriginalFrame()) r.sprite->setSpriteFrame(r.original.get());
  dropRun(run);
}

void ActionManager::pauseRuns(const Node* node, bool paused) {
  if (node->frameSlot_ == 0) return;
  FrameTarget& t = laneTargets_[node->frameSlot_ - 1];
  t.paused = paused;
  for (std::int32_t run = t.head; run >= 0; run = detail(run).next) lane_[detail(run).clock].paused = paused;
}

void ActionManager::removeFramesByTag(int tag, Node* target) {
  if (!target || target->frameSlot_ == 0) return;
  const FrameTarget& t = laneTargets_[target->frameSlot_ - 1];
  if (t.tagged == 0) return;
  for (std::int32_t run = t.head; run >= 0; run = detail(run).next) {
    if (detail(run).tag != tag) continue;
    stopRun(run);
    return;
  }
}

bool ActionManager::hasFramesTagged(int tag, const Node* target) const {
  if (!target || target->frameSlot_ == 0) return false;
  const FrameTarget& t = laneTargets_[target->frameSlot_ - 1];
  if (t.tagged == 0) return false;
  for (std::int32_t run = t.head; run >= 0; run = detail(run).next)
    if (detail(run).tag == tag) return true;
  return false;
}

void ActionManager::endRun(std::int32_t run) {
  RunDetail& r = detail(run);
  Ptr<Sprite> sprite(r.sprite);  // the call or the removal may drop the last reference
  if (r.original && r.animation->restoreOriginalFrame()) sprite->setSpriteFrame(r.original.get());
  std::function<void()> done = std::move(r.done);
  const bool remove = r.removeAtEnd;
  dropRun(run);
  if (done) done();
  if (remove) sprite->removeFromParent(true);
}

void ActionManager::stepRuns(float dt, std::uint64_t frame) {
  const float step = std::max(0.0f, dt);
  // Runs added during this pass lie past count, and those added before it in this frame are marked
  // with it: both are first stepped next frame.
  const std::size_t count = lane_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RunClock& c = lane_[i];
    if (c.dead || c.paused || c.addedFrame == frame) continue;
    c.elapsed += step;
    // A run's first step is never quiet (its bound starts at 0).
    if (c.elapsed < c.quietUntil) continue;
    const std::int32_t run = static_cast<std::int32_t>(c.run);
    RunDetail& r = detail(run);
    if (!r.started) {
      r.started = true;
      if (r.animation->restoreOriginalFrame()) r.original = r.sprite->spriteFrame();
    }
    const bool done = FiniteTimeAction::reached(c.elapsed, r.duration, r.duration);
    if (r.total > 0 && (done || r.shown < r.total)) {
      const std::size_t reach = done ? r.total : framesDue(c, r);
      if (reach > r.shown) {
        r.shown = static_cast<std::uint32_t>(reach);
        std::size_t k = reach - 1;
        if (k >= r.names) k %= r.names;  // looped: the division only then
        if (SpriteFrame* f = r.animation->frame(k)) r.sprite->setSpriteFrame(f, r.animation->frameNames()[k]);
      }
    }
    if (done) {
      endRun(run);
      continue;
    }
    c.quietUntil = quietUntil(r);
  }
}

// The frames due by the run's elapsed time: Animate::framesDue(float(elapsed / duration), total),
// with no division when the time lies clearly inside the next frame's span. Frame k is due once
// float(elapsed / duration) * total + slack reaches k; the spans here stay 1e-5 inside those
// times, far beyond the rounding of the division, its float and the products.
std::size_t ActionManager::framesDue(const RunClock& c, const RunDetail& r) {
  constexpr double kOver = 1 + 1e-5, kUnder = 1 - 1e-5;
  const double k = static_cast<double>(r.shown) - Animate::kDueSlack;
  if (c.elapsed >= k * r.period * kOver && c.elapsed < (k + 1) * r.period * kUnder) return r.shown + 1;
  return Animate::framesDue(static_cast<float>(c.elapsed / r.duration), r.total);
}

// The time before which a step changes nothing: the next frame's time (or, with every frame
// shown, the end) less 1e-5 of it, under any rounding of the full computation.
double ActionManager::quietUntil(const RunDetail& r) {
  constexpr double kUnder = 1 - 1e-5;
  if (r.total == 0 || r.shown >= r.total) return static_cast<double>(r.duration) * kUnder;
  return r.shown == 0 ? 0 : (static_cast<double>(r.shown) - Animate::kDueSlack) * r.period * kUnder;
}

// Drops the clocks of finished runs, keeping the order of the others; the runs' chains hold ids,
// which do not move.
void ActionManager::compactRuns() {
  if (laneGarbage_ == 0) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < lane_.size(); ++i) {
    const RunClock& c = lane_[i];
    if (c.dead) continue;
    if (kept != i) {
      lane_[kept] = c;
      detail(static_cast<std::int32_t>(c.run)).clock = static_cast<std::uint32_t>(kept);
    }
    ++kept;
  }
  lane_.truncate(kept);
  laneGarbage_ = 0;
}

}  // namespace eng
