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
  // Stops and removes the first action with this tag on target.
  void removeByTag(int tag, Node* target);
  // Stops and removes every action of target.
  void removeAllFromTarget(Node* target);
  // Stops and removes every action of every target.
  void removeAll();
  // First running action with this tag on target, or null.
  Action* getByTag(int tag, const Node* target) const;
  // Number of target's actions not yet finished.
  std::size_t runningCount(const Node* target) const;
  // Number of actions not yet finished, over all targets.
  std::size_t totalCount() const;
  // Holds target's actions: they are not stepped until resumed.
  void pauseTarget(Node* target);
  // Lets target's actions step again from the next pass.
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
  void finishEntry(Entry& entry, std::size_t& live);
  void compactIfIdle(bool endOfPass);

  std::uint64_t frame_ = 0;
  std::vector<std::unique_ptr<TargetActions>> order_;
  std::unordered_map<const Node*, TargetActions*> byTarget_;
  // Depth of update passes and removals under way; lists are compacted only at depth 0.
  int busy_ = 0;
  // Entries in all lists, and those of them finished but not yet dropped.
  std::size_t entries_ = 0;
  std::size_t garbage_ = 0;
};

}  // namespace eng
