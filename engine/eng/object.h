// Reference-counted base of every engine and game object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

// Base class with an intrusive reference count. A new object holds one reference, owned by its
// creator; autorelease() hands that reference to the frame's release pool, which gives it up when
// the pool drains at the end of the frame.
class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Takes one more reference. Inline: the frame's loops take one per call-back. An object with no
  // reference left (one in its destructor) is refused with a log line.
  void retain() {
    if (refs_ <= 0) [[unlikely]]
      return refuse("retain");
    ++refs_;
  }
  // Gives up one reference; the object is deleted when the last one goes. Refused with a log line
  // when no reference is left, which would delete the object a second time.
  void release() {
    if (refs_ <= 0) [[unlikely]]
      return refuse("release");
    if (--refs_ == 0) delete this;
  }
  // Gives the caller's reference to the current release pool; returns this.
  Object* autorelease();
  // Number of references held now.
  int referenceCount() const { return refs_; }
  // Running number unique over the process, for tags and debugging.
  std::uint64_t objectId() const { return id_; }

 private:
  // Logs the refused call; out of line so the two calls above stay small.
  void refuse(const char* call) const;

  friend class Scheduler;
  int refs_;
  // Set by the scheduler once the object is given an update or a timer (and left set), so that
  // objects that never scheduled anything cost no look-up when their nodes enter, exit or clean up.
  bool scheduled_ = false;
  std::uint64_t id_;
};

// The pool that autoreleased objects wait in until the end of the frame.
class ReleasePool {
 public:
  // The pool used by autorelease() on the main thread.
  static ReleasePool& current();
  // Adds one pending release.
  void add(Object* object);
  // Releases every object added so far, including ones added while draining.
  void drain();
  // Number of releases waiting.
  std::size_t size() const { return pending_.size(); }
  // True while drain() runs.
  bool draining() const { return draining_; }

 private:
  std::vector<Object*> pending_;
  bool draining_ = false;
};

// Allocates T, runs its init(args...) and autoreleases it; null (and deleted) when init fails.
// This is the shape of every `create` in the engine and the game.
template <class T, class... Args>
T* createObject(Args&&... args) {
  T* object = new T();
  if (!object->init(std::forward<Args>(args)...)) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

}  // namespace eng
