/*
 * Keeps one reference per stored value in a map ordered by key. Each change updates the map before
 * it releases the old value, because a release may run a destructor that comes back to this
 * dictionary.
 */
#include "eng/text_dictionary.h"

namespace eng {

TextDictionary* TextDictionary::create() {
  auto* d = new TextDictionary();
  d->autorelease();
  return d;
}

TextDictionary::~TextDictionary() { removeAll(); }

Object* TextDictionary::find(const std::string& key) const {
  auto it = items_.find(key);
  return it == items_.end() ? nullptr : it->second;
}

void TextDictionary::set(const std::string& key, Object* object) {
  if (!object) {
    remove(key);
    return;
  }
  // Retaining before the old value is released keeps an object alive when it is set again under
  // its own key.
  object->retain();
  auto [it, inserted] = items_.try_emplace(key, object);
  if (!inserted) {
    Object* old = it->second;
    it->second = object;
    old->release();
  }
}

void TextDictionary::remove(const std::string& key) {
  auto it = items_.find(key);
  if (it == items_.end()) return;
  Object* old = it->second;
  items_.erase(it);
  old->release();
}

void TextDictionary::removeAll() {
  // The swap empties items_ first, so code run by the releases sees an empty dictionary.
  std::map<std::string, Object*> old;
  old.swap(items_);
  for (auto& [k, v] : old) v->release();
}

std::vector<std::string> TextDictionary::keys() const {
  std::vector<std::string> out;
  out.reserve(items_.size());
  for (const auto& [k, v] : items_) out.push_back(k);
  return out;
}

}  // namespace eng
