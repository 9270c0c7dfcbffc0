// Touch and keyboard listeners and their dispatch.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <unordered_set>
#include <vector>

#include "eng/geometry.h"
#include "eng/object.h"
#include "eng/touch.h"

namespace eng {

class Node;

// Key codes of keyboard events. The back key (Escape on the desktop) is 6.
enum class KeyCode : int { None = 0, Back = 6, Menu = 15, Enter = 35, Space = 59 };

class EventListener : public Object {
 public:
  enum class Kind { TouchOneByOne, TouchAllAtOnce, Keyboard };
  explicit EventListener(Kind kind) : kind_(kind) {}
  // What events the listener takes.
  Kind kind() const { return kind_; }
  // A disabled listener receives nothing.
  void setEnabled(bool on) { enabled_ = on; }
  // True unless disabled with setEnabled(false).
  bool isEnabled() const { return enabled_; }
  // Node whose place in the scene graph orders this listener (null for fixed priority).
  Node* node() const { return node_; }
  // Fixed priority (0 for scene-graph listeners).
  int fixedPriority() const { return priority_; }
  // True while registered with the dispatcher.
  bool isRegistered() const { return registered_; }
  // Engine listeners survive EventDispatcher::removeAll().
  void setEngineOwned(bool on) { engineOwned_ = on; }
  // True for the engine's own listeners.
  bool isEngineOwned() const { return engineOwned_; }

 private:
  friend class EventDispatcher;
  Kind kind_;
  bool enabled_ = true;
  bool registered_ = false;
  bool dead_ = false;
  bool engineOwned_ = false;
  Node* node_ = nullptr;
  int priority_ = 0;
  std::uint64_t seq_ = 0;  // registration order
};

// Gets touches one at a time. began returns whether the listener claims the touch; moved, ended
// and cancelled then go to the claimant. A swallowing listener keeps a claimed touch from all others.
class TouchOneByOneListener : public EventListener {
 public:
  // New autoreleased listener with no call-backs.
  static TouchOneByOneListener* create();
  TouchOneByOneListener() : EventListener(Kind::TouchOneByOne) {}
  bool init() { return true; }
  // A swallowing listener keeps the touches it claims from every other listener.
  void setSwallowTouches(bool on) { swallow_ = on; }
  // True when claimed touches are swallowed.
  bool swallowsTouches() const { return swallow_; }

  std::function<bool(Touch*)> onTouchBegan;
  std::function<void(Touch*)> onTouchMoved;
  std::function<void(Touch*)> onTouchEnded;
  std::function<void(Touch*)> onTouchCancelled;

 private:
  friend class EventDispatcher;
  bool swallow_ = false;
  std::vector<int> claimed_;  // ids of the touches this listener claimed
};

// Gets, as lists, the touches that no one-by-one listener claimed.
class TouchAllAtOnceListener : public EventListener {
 public:
  // New autoreleased listener with no call-backs.
  static TouchAllAtOnceListener* create();
  TouchAllAtOnceListener() : EventListener(Kind::TouchAllAtOnce) {}
  bool init() { return true; }

  std::function<void(const std::vector<Touch*>&)> onTouchesBegan;
  std::function<void(const std::vector<Touch*>&)> onTouchesMoved;
  std::function<void(const std::vector<Touch*>&)> onTouchesEnded;
  std::function<void(const std::vector<Touch*>&)> onTouchesCancelled;
};

class KeyboardListener : public EventListener {
 public:
  // New autoreleased listener with no call-backs.
  static KeyboardListener* create();
  KeyboardListener() : EventListener(Kind::Keyboard) {}
  bool init() { return true; }

  std::function<void(KeyCode)> onKeyPressed;
  std::function<void(KeyCode)> onKeyReleased;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Orders listeners (fixed negative priorities, then scene-graph order with the node drawn on top
// first, then fixed positive priorities) and delivers events to them. Listeners of paused or
// non-running nodes receive nothing; listeners of invisible nodes still do.
class EventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // Registers listener, ordered by node's place in the scene graph. Retains the listener.
  void addWithSceneGraphPriority(EventListener* listener, Node* node);
  // Registers listener at a fixed priority (not 0): lower first.
  void addWithFixedPriority(EventListener* listener, int priority);
  // Unregisters at once (also during a dispatch).
  void remove(EventListener* listener);
  // Unregisters every listener of node (not of its children).
  void removeForNode(Node* node);
  // Unregisters every listener except the engine's own.
  void removeAll();
  // While disabled no event is delivered.
  void setEnabled(bool on) { enabled_ = on; }
  // True unless disabled with setEnabled(false).
  bool isEnabled() const { return enabled_; }
  // Scene transitions hold events off for their length, whatever setEnabled says meanwhile.
  // Calls nest: events flow again when every suspension has been lifted.
  void suspendForTransition(bool on);
  bool isSuspended() const { return suspended_ > 0; }
  std::size_t listenerCount() const;

  // Platform entry: a touch phase for the given (id, design point) pairs. Began creates the touch,
  // moved updates it, ended and cancelled finish it.
  void handleTouches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& points);
  // Platform entry: a key went down (pressed) or up.
  void handleKey(KeyCode code, bool pressed);
  // Touches currently down.
  std::size_t activeTouchCount() const { return touches_.size(); }
  // Moves the claim on touch touchId from `from` to `to` (a registered one-by-one listener): the
  // touch's later phases go to `to` from the next event on. False, changing nothing, when `from`
  // holds no claim on it or `to` is not registered.
  bool handOverTouch(int touchId, TouchOneByOneListener* from, TouchOneByOneListener* to);

 private:
  bool enroll(EventListener* listener);
  std::vector<EventListener*> ordered(EventListener::Kind kind);
  bool deliverable(const EventListener* listener) const;
  bool delivering() const { return enabled_ && suspended_ == 0; }
  void dispatchTouches(TouchPhase phase, std::vector<Touch*>& touches);
  void dropClaims(int touchId);
  void purgeDead();

  std::vector<EventListener*> listeners_;
  // Every node with a scene-graph listener (and maybe some whose listeners have gone since).
  std::unordered_set<const Node*> nodesWithListeners_;
  std::map<int, Touch*> touches_;
  // Touches whose began was not delivered (events were off): their later phases are not either.
  std::set<int> unseen_;
  std::uint64_t nextSeq_ = 1;
  // Listeners registered from this number on joined during the dispatch under way.
  std::uint64_t seqLimit_ = UINT64_MAX;
  int dispatching_ = 0;
  int suspended_ = 0;
  bool enabled_ = true;
};

}  // namespace eng
