#include "eng/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "eng/director.h"
#include "eng/node.h"
#include "eng/scene.h"

namespace eng {

TouchOneByOneListener* TouchOneByOneListener::create() { return createObject<TouchOneByOneListener>(); }
TouchAllAtOnceListener* TouchAllAtOnceListener::create() { return createObject<TouchAllAtOnceListener>(); }
KeyboardListener* KeyboardListener::create() { return createObject<KeyboardListener>(); }

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
  for (EventListener* l : listeners_) {
    l->registered_ = false;
    l->dead_ = true;
    l->release();
  }
  listeners_.clear();
  for (auto& [id, t] : touches_) t->release();
  touches_.clear();
}

bool EventDispatcher::enroll(EventListener* listener) {
  if (!listener || listener->registered_) return false;
  listener->registered_ = true;
  listener->seq_ = nextSeq_++;
  // A listener removed during a dispatch and added again before the purge is still in the list:
  // revive it rather than list (and deliver to) it twice.
  if (listener->dead_) {
    listener->dead_ = false;
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return true;
  }
  listener->retain();
  listeners_.push_back(listener);
  return true;
}

void EventDispatcher::addWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (!node || !listener || listener->registered_) return;
  nodesWithListeners_.insert(node);
  listener->node_ = node;
  listener->priority_ = 0;
  enroll(listener);
}

void EventDispatcher::addWithFixedPriority(EventListener* listener, int priority) {
  if (priority == 0 || !listener || listener->registered_) return;
  listener->node_ = nullptr;
  listener->priority_ = priority;
  enroll(listener);
}

void EventDispatcher::suspendForTransition(bool on) {
  if (on)
    ++suspended_;
  else if (suspended_ > 0)
    --suspended_;
}

void EventDispatcher::remove(EventListener* listener) {
  if (!listener || !listener->registered_) return;
  listener->registered_ = false;
  listener->dead_ = true;
  listener->node_ = nullptr;
  if (dispatching_ == 0) purgeDead();
}

void EventDispatcher::removeForNode(Node* node) {
  // Every node's clean-up and destruction comes here: most have no listener, and skip the scan.
  if (!node || nodesWithListeners_.erase(node) == 0) return;
  bool any = false;
  for (EventListener* l : listeners_) {
    if (!l->dead_ && l->node_ == node) {
      l->registered_ = false;
      l->dead_ = true;
      l->node_ = nullptr;
      any = true;
    }
  }
  if (any && dispatching_ == 0) purgeDead();
}

void EventDispatcher::removeAll() {
  nodesWithListeners_.clear();
  for (EventListener* l : listeners_) {
    if (l->dead_) continue;
    if (l->engineOwned_) {
      if (l->node_) nodesWithListeners_.insert(l->node_);
      continue;
    }
    l->registered_ = false;
    l->dead_ = true;
    l->node_ = nullptr;
  }
  if (dispatching_ == 0) purgeDead();
}

std::size_t EventDispatcher::listenerCount() const {
  return static_cast<std::size_t>(
      std::count_if(listeners_.begin(), listeners_.end(), [](const EventListener* l) { return !l->dead_; }));
}

void EventDispatcher::purgeDead() {
  std::vector<EventListener*> dead;
  std::erase_if(listeners_, [&](EventListener* l) {
    if (!l->dead_) return false;
    dead.push_back(l);
    return true;
  });
  for (EventListener* l : dead) l->release();
}

bool EventDispatcher::deliverable(const EventListener* l) const {
  if (l->dead_ || !l->registered_ || !l->enabled_) return false;
  // Registered (or registered again) during the dispatch under way: not this event.
  if (l->seq_ >= seqLimit_) return false;
  if (l->node_) return l->node_->isRunning() && !l->node_->isPaused();
  return true;
}

namespace {
// Numbers nodes in drawing order (children below z 0, the node, children at z 0 and above).
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, std::size_t>& order, std::size_t& next) {
  const auto& kids = node->children();
  std::size_t i = 0;
  for (; i < kids.size() && kids[i]->zOrder() < 0; ++i) numberInDrawOrder(kids[i], order, next);
  order[node] = next++;
  for (; i < kids.size(); ++i) numberInDrawOrder(kids[i], order, next);
}
}  // namespace

std::vector<EventListener*> EventDispatcher::ordered(EventListener::Kind kind) {
  std::vector<EventListener*> negative, graph, positive;
  for (EventListener* l : listeners_) {
    if (l->dead_ || l->kind_ != kind) continue;
    if (l->node_)
      graph.push_back(l);
    else if (l->priority_ < 0)
      negative.push_back(l);
    else
      positive.push_back(l);
  }
  auto byPriority = [](const EventListener* a, const EventListener* b) {
    return a->priority_ != b->priority_ ? a->priority_ < b->priority_ : a->seq_ < b->seq_;
  };
  std::sort(negative.begin(), negative.end(), byPriority);
  std::sort(positive.begin(), positive.end(), byPriority);
  if (!graph.empty()) {
    std::unordered_map<const Node*, std::size_t> order;
    std::size_t next = 1;
    if (Scene* scene = Director::instance().runningScene()) numberInDrawOrder(scene, order, next);
    // Each listener's rank is looked up once, not at every comparison.
    std::vector<std::pair<std::size_t, EventListener*>> ranked;
    ranked.reserve(graph.size());
    for (EventListener* l : graph) {
      auto it = order.find(l->node_);
      ranked.emplace_back(it == order.end() ? 0 : it->second, l);
    }
    // The node drawn on top comes first (registration order breaks ties, so the order is total).
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first > b.first : a.second->seq_ < b.second->seq_;
    });
    for (std::size_t i = 0; i < ranked.size(); ++i) graph[i] = ranked[i].second;
  }
  std::vector<EventListener*> out;
  out.reserve(negative.size() + graph.size() + positive.size());
  out.insert(out.end(), negative.begin(), negative.end());
  out.insert(out.end(), graph.begin(), graph.end());
  out.insert(out.end(), positive.begin(), positive.end());
  // Held for the dispatch: a listener removed during it is released only afterwards.
  for (EventListener* l : out) l->retain();
  return out;
}

void EventDispatcher::handleTouches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& points) {
  const bool finishing = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
  std::vector<Touch*> touches;
  std::vector<Touch*> finished;
  for (const auto& [id, p] : points) {
    auto it = touches_.find(id);
    if (phase == TouchPhase::Began) {
      if (it != touches_.end()) continue;  // already down: a repeated began is ignored
      auto* t = new Touch(id, p);
      touches_[id] = t;
      dropClaims(id);
      if (delivering())
        touches.push_back(t);
      else
        unseen_.insert(id);
      continue;
    }
    if (it == touches_.end()) continue;  // never began
    Touch* t = it->second;
    // Ended and cancelled carry the finger's last point too (it may differ from the last move).
    if (phase == TouchPhase::Moved || t->location() != p) t->moveTo(p);
    if (finishing) {
      touches_.erase(it);
      finished.push_back(t);  // the map's reference, given up after the dispatch
    }
    if (unseen_.count(id)) {
      if (finishing) unseen_.erase(id);
      continue;
    }
    if (delivering()) touches.push_back(t);
  }
  if (!touches.empty()) {
    for (Touch* t : touches) t->retain();
    dispatchTouches(phase, touches);
    for (Touch* t : touches) t->release();
  }
  // A finished touch leaves no claim behind, also when its end was not delivered (events off,
  // claimant paused): the next touch with the same id must not reach the old claimant.
  for (Touch* t : finished) {
    dropClaims(t->id());
    t->release();
  }
}

bool EventDispatcher::handOverTouch(int touchId, TouchOneByOneListener* from, TouchOneByOneListener* to) {
  if (!from || !to || from == to || to->dead_ || !to->registered_) return false;
  auto claim = std::find(from->claimed_.begin(), from->claimed_.end(), touchId);
  if (claim == from->claimed_.end()) return false;
  // Safe inside the claimant's own call-back: a dispatch reads a claim only before that call.
  from->claimed_.erase(claim);
  if (std::find(to->claimed_.begin(), to->claimed_.end(), touchId) == to->claimed_.end())
    to->claimed_.push_back(touchId);
  return true;
}

void EventDispatcher::dropClaims(int touchId) {
  for (EventListener* base : listeners_) {
    if (base->kind_ != EventListener::Kind::TouchOneByOne) continue;
    std::erase(static_cast<TouchOneByOneListener*>(base)->claimed_, touchId);
  }
}

namespace {
// Keeps a listener's node alive while its call-back runs: the call may remove and release it.
class NodeHold {
 public:
  explicit NodeHold(Node* node) : node_(node) {
    if (node_) node_->retain();
  }
  ~NodeHold() {
    if (node_) node_->release();
  }
  NodeHold(const NodeHold&) = delete;
  NodeHold& operator=(const NodeHold&) = delete;

 private:
  Node* node_;
};
}  // namespace

void EventDispatcher::dispatchTouches(TouchPhase phase, std::vector<Touch*>& touches) {
  ++dispatching_;
  const std::uint64_t outerLimit = std::exchange(seqLimit_, nextSeq_);
  // Added during dispatch: not this event (the lists are taken now). Removed during dispatch:
  // skipped at once (deliverable() reads the flag at each call).
  std::vector<EventListener*> one = ordered(EventListener::Kind::TouchOneByOne);
  std::vector<Touch*> unclaimed;
  for (Touch* touch : touches) {
    const int id = touch->id();
    bool claimed = false;
    for (EventListener* base : one) {
      auto* l = static_cast<TouchOneByOneListener*>(base);
      if (!deliverable(l)) continue;
      bool swallowed = false;
      if (phase == TouchPhase::Began) {
        if (!l->onTouchBegan) continue;
        NodeHold hold(l->node_);
        if (!l->onTouchBegan(touch)) continue;
        claimed = true;
        if (!l->dead_) l->claimed_.push_back(id);
        swallowed = l->swallow_;
      } else {
        auto claim = std::find(l->claimed_.begin(), l->claimed_.end(), id);
        if (claim == l->claimed_.end()) continue;
        claimed = true;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) l->claimed_.erase(claim);
        swallowed = l->swallow_;
        NodeHold hold(l->node_);
        if (phase == TouchPhase::Moved && l->onTouchMoved) l->onTouchMoved(touch);
        if (phase == TouchPhase::Ended && l->onTouchEnded) l->onTouchEnded(touch);
        if (phase == TouchPhase::Cancelled && l->onTouchCancelled) l->onTouchCancelled(touch);
      }
      // Swallowed: the claimed touch reaches no other listener.
      if (swallowed) break;
    }
    if (!claimed) unclaimed.push_back(touch);
  }
  for (EventListener* l : one) l->release();

  if (!unclaimed.empty()) {
    std::vector<EventListener*> all = ordered(EventListener::Kind::TouchAllAtOnce);
    for (EventListener* base : all) {
      auto* l = static_cast<TouchAllAtOnceListener*>(base);
      if (!deliverable(l)) continue;
      NodeHold hold(l->node_);
      switch (phase) {
        case TouchPhase::Began:
          if (l->onTouchesBegan) l->onTouchesBegan(unclaimed);
          break;
        case TouchPhase::Moved:
          if (l->onTouchesMoved) l->onTouchesMoved(unclaimed);
          break;
        case TouchPhase::Ended:
          if (l->onTouchesEnded) l->onTouchesEnded(unclaimed);
          break;
        case TouchPhase::Cancelled:
          if (l->onTouchesCancelled) l->onTouchesCancelled(unclaimed);
          break;
      }
    }
    for (EventListener* l : all) l->release();
  }
  seqLimit_ = outerLimit;
  if (--dispatching_ == 0) purgeDead();
}

void EventDispatcher::handleKey(KeyCode code, bool pressed) {
  if (!delivering()) return;
  ++dispatching_;
  const std::uint64_t outerLimit = std::exchange(seqLimit_, nextSeq_);
  // Added during dispatch: not this event; removed during dispatch: skipped at once.
  std::vector<EventListener*> keys = ordered(EventListener::Kind::Keyboard);
  for (EventListener* base : keys) {
    auto* l = static_cast<KeyboardListener*>(base);
    if (!deliverable(l)) continue;
    NodeHold hold(l->node_);
    if (pressed && l->onKeyPressed) l->onKeyPressed(code);
    if (!pressed && l->onKeyReleased) l->onKeyReleased(code);
  }
  for (EventListener* l : keys) l->release();
  seqLimit_ = outerLimit;
  if (--dispatching_ == 0) purgeDead();
}

}  // namespace eng
