// Runs the actions of every node, once per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "eng/ptr.h"

namespace eng {

class Action;
struct ActionList;
class Animation;
class Node;
class Sprite;
class SpriteFrame;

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
  // Stops and removes the first action with this tag on target (else its first frame run with it).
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

  // Plays animation's frames on sprite without an action object: the frames are shown as an Animate
  // would show them (first step in the next frame's action phase, held while the target is paused),
  // and in the step that shows the last frame the original frame comes back when the animation asks,
  // then `done` is called, then with removeAtEnd the sprite is removed from its parent with clean-up.
  // Stopping the target's actions drops it (the original frame back when asked, `done` not called).
  // These runs are kept in one flat list, stepped after the actions in each pass in the order added
  // (so on one sprite the run added last shows its frame, and a run shows its frame over an action's).
  void addFrames(Animation* animation, Sprite* sprite, bool paused, bool removeAtEnd, std::function<void()> done,
                 int tag = -1);
  // Stops target's first frame run with this tag (the actions are not looked at).
  void removeFramesByTag(int tag, Node* target);
  // True while target has a frame run with this tag.
  bool hasFramesTagged(int tag, const Node* target) const;

  // Frame phase: steps every action started before this frame, target by target, in the order
  // they were added; finished actions are stopped and dropped.
  void update(float dt, std::uint64_t frame);
  // Frame number used to mark actions added now (set by the director at each frame start).
  void setCurrentFrame(std::uint64_t frame) { frame_ = frame; }

  // The node being destroyed leaves the manager: its action list is dropped with the next
  // compaction, its frame runs now (without a frame restored). Called by every node's destructor
  // that holds either, director or not, so that no list or run points at a freed node.
  static void forget(Node* node);

 private:
  static ActionList* find(const Node* target);
  void finishEntry(ActionList& list, std::size_t i);
  void compactIfIdle(bool endOfPass);

  // Records kept in blocks: growing moves none of them and asks for no large block (a burst adds
  // thousands in a frame), and the blocks are kept for the next ones.
  template <class T, std::size_t kBlock>
  class Blocks {
   public:
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    const T& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    // A fresh record at the end.
    T& emplace_back() {
      if (size_ == blocks_.size() * kBlock) blocks_.push_back(std::make_unique<T[]>(kBlock));
      T& r = (*this)[size_++];
      r = T{};
      return r;
    }
    // Keeps the first n records (n at most size()).
    void truncate(std::size_t n) { size_ = n; }

   private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
  };
  // A frame run is split in two. Its clock, in the lane in the order added, is what every step of
  // every run reads (two to a cache line, moved freely when the lane is compacted); the rest of it,
  // read only when a frame is due, stays in one place from its start to its end (its id).
  struct alignas(32) RunClock {
    double elapsed = 0;
    // Below this elapsed time the step shows no new frame and does not end the run (a bound a
    // little under the exact time, which the full computation then decides).
    double quietUntil = 0;
    std::uint64_t addedFrame = 0;
    std::uint32_t run = 0;  // its RunDetail
    bool dead = false;
    bool paused = false;
  };
  // What a step that shows a frame reads lies in the first cache line.
  struct alignas(64) RunDetail {
    double period = 0;  // duration / total: the time of one frame shown
    float duration = 0;
    std::uint32_t shown = 0;
    std::uint32_t total = 0;   // frames x loops
    std::uint32_t names = 0;   // frames of one loop
    std::uint32_t target = 0;  // its slot in laneTargets_
    std::uint32_t clock = 0;   // its place in the lane
    std::int32_t prev = -1;    // the target's runs, in the order added
    std::int32_t next = -1;
    int tag = -1;
    bool started = false;
    bool removeAtEnd = false;
    Sprite* sprite = nullptr;
    Animation* animation = nullptr;  // retained; null once the run has ended
    Ptr<SpriteFrame> original;
    std::function<void()> done;
  };
  // The runs of one node: a chain of run ids in the order added (the node holds its slot + 1 while
  // it has runs, so that no run needs a look-up by node).
  struct FrameTarget {
    Node* node = nullptr;
    std::int32_t head = -1;
    std::int32_t tail = -1;
    std::size_t count = 0;
    std::size_t tagged = 0;  // runs with a tag
    bool paused = false;
  };
  std::uint32_t frameTargetOf(Node* node, bool paused);
  void link(std::int32_t run);
  void dropRun(std::int32_t run);
  void stopRuns(const Node* node);
  void stopRun(std::int32_t run);
  void pauseRuns(const Node* node, bool paused);
  void endRun(std::int32_t run);
  void stepRuns(float dt, std::uint64_t frame);
  void compactRuns();
  static double quietUntil(const RunDetail& r);
  static std::size_t framesDue(const RunClock& c, const RunDetail& r);
  RunDetail& detail(std::int32_t run) { return details_[static_cast<std::size_t>(run)]; }
  const RunDetail& detail(std::int32_t run) const { return details_[static_cast<std::size_t>(run)]; }

  Blocks<RunClock, 512> lane_;
  Blocks<RunDetail, 128> details_;
  std::vector<std::uint32_t> freeDetails_;
  std::vector<FrameTarget> laneTargets_;
  std::vector<std::uint32_t> freeTargets_;
  std::size_t laneLive_ = 0;
  std::size_t laneGarbage_ = 0;

  std::uint64_t frame_ = 0;
  // Every node's list, in the order of their first action; a node holds its own (no look-up).
  std::vector<std::unique_ptr<ActionList>> order_;
  // Depth of update passes and removals under way; lists are compacted only at depth 0.
  int busy_ = 0;
  // Entries in all lists, and those of them finished but not yet dropped.
  std::size_t entries_ = 0;
  std::size_t garbage_ = 0;
};

}  // namespace eng
