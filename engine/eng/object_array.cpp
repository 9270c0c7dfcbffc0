/*
 * A list of objects that holds one reference per entry, so an object added twice is retained
 * twice. Null objects are ignored, and an index out of range does nothing except on insertion.
 */
#include "eng/object_array.h"

#include <algorithm>

namespace eng {

ObjectArray* ObjectArray::create() {
  auto* a = new ObjectArray();
  a->autorelease();
  return a;
}

ObjectArray::~ObjectArray() { removeAll(); }

long ObjectArray::indexOf(const Object* object) const {
  auto it = std::find(items_.begin(), items_.end(), object);
  return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
}

void ObjectArray::add(Object* object) {
  if (!object) return;
  object->retain();
  items_.push_back(object);
}

void ObjectArray::insert(Object* object, std::size_t index) {
  if (!object) return;
  object->retain();
  // An index past the end is clamped: with three items, 10 becomes 3 and appends.
  items_.insert(items_.begin() + static_cast<long>(std::min(index, items_.size())), object);
}

void ObjectArray::remove(Object* object) {
  long i = indexOf(object);
  if (i >= 0) removeAt(static_cast<std::size_t>(i));
}

void ObjectArray::removeAt(std::size_t index) {
  if (index >= items_.size()) return;
  Object* o = items_[index];
  // Erased before the release, which may run a destructor that uses this array.
  items_.erase(items_.begin() + static_cast<long>(index));
  o->release();
}

void ObjectArray::removeLast() {
  if (!items_.empty()) removeAt(items_.size() - 1);
}

void ObjectArray::removeAll() {
  std::vector<Object*> old;
  old.swap(items_);
  for (Object* o : old) o->release();
}

void ObjectArray::replaceAt(std::size_t index, Object* object) {
  if (index >= items_.size() || !object) return;
  // Retained before the old entry is released, in case both are the same object.
  object->retain();
  Object* old = items_[index];
  items_[index] = object;
  old->release();
}

}  // namespace eng
