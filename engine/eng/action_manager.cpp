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

struct ActionManager::Entry {
  Action* action;
  std::uint64_t addedFrame;
  bool started;
  bool dead;
};

struct ActionManager::TargetActions {
  static void* operator new(std::size_t size);
  static void operator delete(void* p);
  static RecordPool<TargetActions>& pool();
  Node* target;
  std::vector<Entry> actions;
  bool paused = false;
  bool dead = false;
  std::size_t live = 0;
};

RecordPool<ActionManager::TargetActions>& ActionManager::TargetActions::pool() {
  static RecordPool<TargetActions> records;
  return records;
}

void* ActionManager::TargetActions::operator new(std::size_t size) {
  (void)size;
  return pool().take();
}

void ActionManager::TargetActions::operator delete(void* p) { pool().give(p); }

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAll(); }

ActionManager::TargetActions* ActionManager::find(const Node* target) const {
  if (!target || !target->hadActions_) return nullptr;
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::add(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  TargetActions* ta = find(target);
  target->hadActions_ = true;
  if (!ta) {
    auto fresh = std::make_unique<TargetActions>();
    fresh->target = target;
    ta = fresh.get();
    byTarget_[target] = ta;
    order_.push_back(std::move(fresh));
  }
  // An entry with nothing live may be left from a node that was destroyed at this address in
  // this frame: the new action takes the state of the node it is given now.
  if (ta->live == 0) ta->paused = paused;
  action->retain();
  ta->actions.push_back({action, frame_, false, false});
  ++ta->live;
  ++entries_;
}

// Stops and drops one entry; the list itself is compacted later, at a point where nothing walks it.
void ActionManager::finishEntry(Entry& entry, std::size_t& live) {
  if (entry.dead) return;
  entry.dead = true;
  --live;
  ++garbage_;
  Action* a = entry.action;
  // stop() and the release may run code that adds to the same list: no reference to entry after.
  if (entry.started) a->stop();
  a->release();
}

void ActionManager::remove(Action* action, Node* target) {
  TargetActions* ta = find(target);
  if (!ta || !action) return;
  ++busy_;
  for (std::size_t i = 0; i < ta->actions.size(); ++i) {
    if (ta->actions[i].dead || ta->actions[i].action != action) continue;
    finishEntry(ta->actions[i], ta->live);
    break;
  }
  --busy_;
  compactIfIdle(false);
}

void ActionManager::removeByTag(int tag, Node* target) {
  if (TargetActions* ta = find(target)) {
    ++busy_;
    for (std::size_t i = 0; i < ta->actions.size(); ++i) {
      if (ta->actions[i].dead || ta->actions[i].action->tag() != tag) continue;
      finishEntry(ta->actions[i], ta->live);
      --busy_;
      compactIfIdle(false);
      return;
    }
    --busy_;
    compactIfIdle(false);
  }
  removeFramesByTag(tag, target);
}

void ActionManager::removeFramesByTag(int tag, Node* target) {
  if (!target || target->frameSlot_ == 0) return;
  const FrameTarget& t = laneTargets_[target->frameSlot_ - 1];
  if (t.tagged == 0) return;
  for (std::int32_t run = t.head; run >= 0; run = lane_[static_cast<std::size_t>(run)].next) {
    if (lane_[static_cast<std::size_t>(run)].tag != tag) continue;
    stopRun(run);
    return;
  }
}

void ActionManager::removeAllFromTarget(Node* target) {
  if (target && target->frameSlot_ != 0) stopRuns(target);
  TargetActions* ta = find(target);
  if (!ta) return;
  ++busy_;
  // Stopping may run code that adds actions to the same target: walk by index; those added
  // meanwhile are stopped too.
  for (std::size_t i = 0; i < ta->actions.size(); ++i) finishEntry(ta->actions[i], ta->live);
  --busy_;
  compactIfIdle(false);
}

void ActionManager::removeAll() {
  // Only targets with live actions are certain to be alive (a node's destructor stops its actions);
  // the lists are compacted after the walk.
  ++busy_;
  for (std::size_t i = 0; i < order_.size(); ++i)
    if (!order_[i]->dead && order_[i]->live > 0) removeAllFromTarget(order_[i]->target);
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
  for (auto& ta : order_) {
    entries_ -= std::erase_if(ta->actions, [](const Entry& x) { return x.dead; });
    if (ta->actions.empty()) {
      ta->dead = true;
      auto it = byTarget_.find(ta->target);
      if (it != byTarget_.end() && it->second == ta.get()) byTarget_.erase(it);
    }
  }
  std::erase_if(order_, [](const std::unique_ptr<TargetActions>& t) { return t->dead; });
  garbage_ = 0;
  --busy_;
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
  TargetActions* ta = find(target);
  if (!ta) return nullptr;
  for (const Entry& e : ta->actions)
    if (!e.dead && e.action->tag() == tag) return e.action;
  return nullptr;
}

std::size_t ActionManager::runningCount(const Node* target) const {
  TargetActions* ta = find(target);
  std::size_t n = ta ? ta->live : 0;
  if (target && target->frameSlot_ != 0) n += laneTargets_[target->frameSlot_ - 1].count;
  return n;
}

std::size_t ActionManager::totalCount() const {
  std::size_t n = laneLive_;
  for (const auto& ta : order_) n += ta->live;
  return n;
}

void ActionManager::pauseTarget(Node* target) {
  if (TargetActions* ta = find(target)) ta->paused = true;
  if (target && target->frameSlot_ != 0) pauseRuns(target, true);
}

void ActionManager::resumeTarget(Node* target) {
  if (TargetActions* ta = find(target)) ta->paused = false;
  if (target && target->frameSlot_ != 0) pauseRuns(target, false);
}

void ActionManager::update(float dt, std::uint64_t frame) {
  frame_ = frame;
  ++busy_;
  // Targets given their first action during this pass lie past targetCount: stepped from the next
  // frame. Dead targets are skipped here and dropped by compactIfIdle once no pass runs.
  const std::size_t targetCount = order_.size();
  for (std::size_t ti = 0; ti < targetCount; ++ti) {
    TargetActions* ta = order_[ti].get();
    if (ta->dead || ta->paused || ta->live == 0) continue;
    Node* target = ta->target;
    target->retain();  // an action may remove and release its own node
    // Actions added during this pass (also to this target) are first stepped next frame.
    const std::size_t count = ta->actions.size();
    for (std::size_t i = 0; i < count && !ta->dead && !ta->paused; ++i) {
      Entry& e = ta->actions[i];
      if (e.dead || e.addedFrame == frame) continue;
      Action* a = e.action;
      a->retain();
      if (!e.started) {
        e.started = true;
        a->start(target);
      }
      if (!ta->actions[i].dead) a->step(dt);
      // The step may have stopped the action or grown the vector: look the entry up again.
      Entry& again = ta->actions[i];
      if (!again.dead && a->isDone()) {
        finishEntry(again, ta->live);
      }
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
  FrameRun& r = lane_.emplace_back();
  r.addedFrame = frame_;
  r.duration = duration;
  r.names = static_cast<std::uint32_t>(animation->frameNames().size());
  r.total = r.names * animation->loops();
  r.period = r.total == 0 ? 0 : static_cast<double>(duration) / static_cast<double>(r.total);
  r.target = target;
  r.paused = laneTargets_[target].paused;
  r.tag = tag;
  r.removeAtEnd = removeAtEnd;
  r.sprite = sprite;
  r.animation = animation;
  r.done = std::move(done);
  link(static_cast<std::int32_t>(lane_.size() - 1));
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
  FrameRun& r = lane_[static_cast<std::size_t>(run)];
  FrameTarget& t = laneTargets_[r.target];
  r.prev = t.tail;
  r.next = -1;
  if (t.tail >= 0)
    lane_[static_cast<std::size_t>(t.tail)].next = run;
  else
    t.head = run;
  t.tail = run;
  ++t.count;
  if (r.tag != -1) ++t.tagged;
}

// Takes a run out of its target's chain; the slot stays until compactRuns().
void ActionManager::dropRun(std::int32_t run) {
  FrameRun& r = lane_[static_cast<std::size_t>(run)];
  if (r.dead) return;
  r.dead = true;
  --laneLive_;
  ++laneGarbage_;
  FrameTarget& t = laneTargets_[r.target];
  if (r.prev >= 0)
    lane_[static_cast<std::size_t>(r.prev)].next = r.next;
  else
    t.head = r.next;
  if (r.next >= 0)
    lane_[static_cast<std::size_t>(r.next)].prev = r.prev;
  else
    t.tail = r.prev;
  if (r.tag != -1) --t.tagged;
  if (--t.count == 0) {
    // The node is alive here: runs end in a step that holds it, or are stopped by it.
    t.node->frameSlot_ = 0;
    t.node = nullptr;
    freeTargets_.push_back(r.target);
  }
  r.done = nullptr;
  r.original.reset();
  Animation* a = std::exchange(r.animation, nullptr);
  a->release();
}

void ActionManager::stopRuns(const Node* node) {
  if (node->frameSlot_ == 0) return;
  const std::uint32_t slot = node->frameSlot_ - 1;
  // Dropping the last run frees the slot: walk while this node still owns it.
  while (laneTargets_[slot].node == node && laneTargets_[slot].head >= 0) stopRun(laneTargets_[slot].head);
}

void ActionManager::stopRun(std::int32_t run) {
  FrameRun& r = lane_[static_cast<std::size_t>(run)];
  if (r.started && r.original && r.animation->restoreOriginalFrame()) r.sprite->setSpriteFrame(r.original.get());
  dropRun(run);
}

void ActionManager::pauseRuns(const Node* node, bool paused) {
  if (node->frameSlot_ == 0) return;
  FrameTarget& t = laneTargets_[node->frameSlot_ - 1];
  t.paused = paused;
  for (std::int32_t run = t.head; run >= 0; run = lane_[static_cast<std::size_t>(run)].next)
    lane_[static_cast<std::size_t>(run)].paused = paused;
}

bool ActionManager::hasFramesTagged(int tag, const Node* target) const {
  if (!target || target->frameSlot_ == 0) return false;
  const FrameTarget& t = laneTargets_[target->frameSlot_ - 1];
  if (t.tagged == 0) return false;
  for (std::int32_t run = t.head; run >= 0; run = lane_[static_cast<std::size_t>(run)].next)
    if (lane_[static_cast<std::size_t>(run)].tag == tag) return true;
  return false;
}

void ActionManager::endRun(std::size_t run) {
  FrameRun& r = lane_[run];
  Ptr<Sprite> sprite(r.sprite);  // the call or the removal may drop the last reference
  if (r.original && r.animation->restoreOriginalFrame()) sprite->setSpriteFrame(r.original.get());
  std::function<void()> done = std::move(r.done);
  const bool remove = r.removeAtEnd;
  dropRun(static_cast<std::int32_t>(run));
  if (done) done();
  if (remove) sprite->removeFromParent(true);
}

void ActionManager::stepRuns(float dt, std::uint64_t frame) {
  const float step = std::max(0.0f, dt);
  // Runs added during this pass lie past count, and those added before it in this frame are marked
  // with it: both are first stepped next frame.
  const std::size_t count = lane_.size();
  for (std::size_t i = 0; i < count; ++i) {
    FrameRun& r = lane_[i];
    if (r.dead || r.paused || r.addedFrame == frame) continue;
    if (!r.started) {
      r.started = true;
      if (r.animation->restoreOriginalFrame()) r.original = r.sprite->spriteFrame();
    }
    r.elapsed += step;
    if (r.elapsed < r.quietUntil) continue;
    const bool done = FiniteTimeAction::reached(r.elapsed, r.duration, r.duration);
    if (r.total > 0 && (done || r.shown < r.total)) {
      const std::size_t reach = done ? r.total : framesDue(r);
      if (reach > r.shown) {
        r.shown = static_cast<std::uint32_t>(reach);
        std::size_t k = reach - 1;
        if (k >= r.names) k %= r.names;  // looped: the division only then
        if (SpriteFrame* f = r.animation->frame(k)) r.sprite->setSpriteFrame(f, r.animation->frameNames()[k]);
      }
    }
    if (done) {
      endRun(i);
      continue;
    }
    r.quietUntil = quietUntil(r);
  }
}

// The frames due by the run's elapsed time: Animate::framesDue(float(elapsed / duration), total),
// with no division when the time lies clearly inside the next frame's span. Frame k is due once
// float(elapsed / duration) * total + slack reaches k; the spans here stay 1e-5 inside those
// times, far beyond the rounding of the division, its float and the products.
std::size_t ActionManager::framesDue(const FrameRun& r) {
  constexpr double kOver = 1 + 1e-5, kUnder = 1 - 1e-5;
  const double k = static_cast<double>(r.shown) - Animate::kDueSlack;
  if (r.elapsed >= k * r.period * kOver && r.elapsed < (k + 1) * r.period * kUnder) return r.shown + 1;
  return Animate::framesDue(static_cast<float>(r.elapsed / r.duration), r.total);
}

// The time before which a step changes nothing: the next frame's time (or, with every frame
// shown, the end) less 1e-5 of it, under any rounding of the full computation.
double ActionManager::quietUntil(const FrameRun& r) {
  constexpr double kUnder = 1 - 1e-5;
  if (r.total == 0 || r.shown >= r.total) return static_cast<double>(r.duration) * kUnder;
  return r.shown == 0 ? 0 : (static_cast<double>(r.shown) - Animate::kDueSlack) * r.period * kUnder;
}

ActionManager::FrameRun& ActionManager::RunLane::emplace_back() {
  if (size_ == blocks_.size() * kBlock) blocks_.push_back(std::make_unique<FrameRun[]>(kBlock));
  FrameRun& r = (*this)[size_++];
  r = FrameRun{};
  return r;
}

void ActionManager::RunLane::eraseDead() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < size_; ++i) {
    FrameRun& r = (*this)[i];
    if (r.dead) continue;
    if (kept != i) (*this)[kept] = std::move(r);
    ++kept;
  }
  for (std::size_t i = kept; i < size_; ++i) (*this)[i] = FrameRun{};
  size_ = kept;
}

// Drops the slots of finished runs, keeping the order of the others, and links the chains anew.
void ActionManager::compactRuns() {
  if (laneGarbage_ == 0) return;
  lane_.eraseDead();
  laneGarbage_ = 0;
  for (FrameTarget& t : laneTargets_) {
    t.head = t.tail = -1;
    t.count = t.tagged = 0;
  }
  for (std::size_t i = 0; i < lane_.size(); ++i) link(static_cast<std::int32_t>(i));
}

}  // namespace eng
