// Text-keyed dictionary of retained objects.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "eng/object.h"

namespace eng {

// Map from text keys to objects; holds one reference to each value.
class TextDictionary : public Object {
 public:
  // New autoreleased empty dictionary.
  static TextDictionary* create();
  bool init() { return true; }
  ~TextDictionary() override;

  // Value under key, or null.
  Object* find(const std::string& key) const;
  template <class T>
  T* findAs(const std::string& key) const {
    return dynamic_cast<T*>(find(key));
  }
  // Stores object under key, releasing any previous value.
  void set(const std::string& key, Object* object);
  void remove(const std::string& key);
  void removeAll();
  std::size_t count() const { return items_.size(); }
  std::vector<std::string> keys() const;

 private:
  std::map<std::string, Object*> items_;
};

}  // namespace eng
