// Runs the actions of every node, once per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Queues action on target. It is first stepped in the next frame's action phase; a paused target
  // holds it paused. The manager retains the action until it ends or is removed.
  void add(Action* action, Node* target, bool paused);
  // Stops and removes one action (a no-op when it is not running on target).
  void remove(Action* action, Node* target);
  void removeByTag(int tag, Node* target);
  void removeAllFromTarget(Node* target);
  void removeAll();
  Action* getByTag(int tag, const Node* target) const;
  std::size_t runningCount(const Node* target) const;
  std::size_t totalCount() const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  // Frame phase: steps every action started before this frame, target by target, in the order
  // they were added; finished actions are stopped and dropped.
  void update(float dt, std::uint64_t frame);
  // Frame number used to mark actions added now (set by the director at each frame start).
  void setCurrentFrame(std::uint64_t frame) { frame_ = frame; }

 private:
  struct Entry;
  struct TargetActions;
  TargetActions* find(const Node* target) const;
  void compactIfIdle();

  std::uint64_t frame_ = 0;
  std::vector<std::unique_ptr<TargetActions>> order_;
  std::unordered_map<const Node*, TargetActions*> byTarget_;
  // Depth of update passes and removals under way; lists are compacted only at depth 0.
  int busy_ = 0;
  bool dirty_ = false;
};

}  // namespace eng
