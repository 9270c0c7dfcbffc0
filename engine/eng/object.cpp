#include "eng/object.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<std::uint64_t> g_nextObjectId{1};
}

Object::Object() : refs_(1), id_(g_nextObjectId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() = default;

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
    batch.swap(pending_);
    for (Object* object : batch) object->release();
  }
  draining_ = false;
}

}  // namespace eng
