// Array of retained objects.
#pragma once

#include <cstddef>
#include <vector>

#include "eng/object.h"

namespace eng {

// Ordered list of objects; holds one reference to each element.
class ObjectArray : public Object {
 public:
  // New autoreleased empty array.
  static ObjectArray* create();
  bool init() { return true; }
  ~ObjectArray() override;

  std::size_t count() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  // Element at index, or null when the index is out of range.
  Object* at(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
  template <class T>
  T* atAs(std::size_t index) const {
    return dynamic_cast<T*>(at(index));
  }
  Object* first() const { return at(0); }
  Object* last() const { return items_.empty() ? nullptr : items_.back(); }
  // Index of the first element equal to object, or -1.
  long indexOf(const Object* object) const;
  bool contains(const Object* object) const { return indexOf(object) >= 0; }

  void add(Object* object);
  void insert(Object* object, std::size_t index);
  // Removes the first occurrence of object.
  void remove(Object* object);
  void removeAt(std::size_t index);
  void removeLast();
  void removeAll();
  void replaceAt(std::size_t index, Object* object);

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const std::vector<Object*>& items() const { return items_; }

 private:
  std::vector<Object*> items_;
};

}  // namespace eng
