/*
 * Numbers each object, logs refused reference calls, and holds autoreleased objects in a pool
 * whose drain gives up one reference per entry.
 */
#include "eng/object.h"

#include <atomic>

#include "eng/log.h"

namespace eng {

namespace {
std::atomic<std::uint64_t> g_nextObjectId{1};
}

Object::Object() : refs_(1), id_(g_nextObjectId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() = default;

void Object::refuse(const char* call) const {
  log("Object::%s: object %llu has no reference left (a call from its destructor, or one release too many); refused",
      call, static_cast<unsigned long long>(id_));
}

Object* Object::autorelease() {
  ReleasePool::current().add(this);
  return this;
}

ReleasePool& ReleasePool::current() {
  static ReleasePool pool;
  return pool;
}

void ReleasePool::add(Object* object) { pending_.push_back(object); }

void ReleasePool::drain() {
  draining_ = true;
  // Destructors may autorelease more objects; those are released in the same drain.
  while (!pending_.empty()) {
    std::vector<Object*> batch;
    // Swapping first lets destructors append to pending_ without disturbing the loop below. An
    // object added twice is released twice.
    batch.swap(pending_);
    for (Object* object : batch) object->release();
  }
  draining_ = false;
}

}  // namespace eng
