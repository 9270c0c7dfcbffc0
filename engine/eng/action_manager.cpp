#include "eng/action_manager.h"

#include <algorithm>

#include "eng/action.h"
#include "eng/node.h"
#include "eng/record_pool.h"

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
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::add(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  TargetActions* ta = find(target);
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
  TargetActions* ta = find(target);
  if (!ta) return;
  ++busy_;
  for (std::size_t i = 0; i < ta->actions.size(); ++i) {
    if (ta->actions[i].dead || ta->actions[i].action->tag() != tag) continue;
    finishEntry(ta->actions[i], ta->live);
    break;
  }
  --busy_;
  compactIfIdle(false);
}

void ActionManager::removeAllFromTarget(Node* target) {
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
  std::vector<Node*> targets;
  for (auto& ta : order_) targets.push_back(ta->target);
  for (Node* t : targets) removeAllFromTarget(t);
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
  return ta ? ta->live : 0;
}

std::size_t ActionManager::totalCount() const {
  std::size_t n = 0;
  for (const auto& ta : order_) n += ta->live;
  return n;
}

void ActionManager::pauseTarget(Node* target) {
  if (TargetActions* ta = find(target)) ta->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (TargetActions* ta = find(target)) ta->paused = false;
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
  --busy_;
  compactIfIdle(true);
}

}  // namespace eng
