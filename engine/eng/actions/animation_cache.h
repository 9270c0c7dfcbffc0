// Named frame animations shared by the whole game.
#pragma once

#include <string>
#include <unordered_map>

#include "eng/actions/animation.h"
#include "eng/ptr.h"

namespace eng {

class AnimationCache {
 public:
  // The one cache (made on first use; the test kit's reset deletes it).
  static AnimationCache& instance();
  AnimationCache(const AnimationCache&) = delete;
  AnimationCache& operator=(const AnimationCache&) = delete;

  // Keeps animation (retained) under name, replacing any held there.
  void add(Animation* animation, const std::string& name);
  // The animation held under name, or null.
  Animation* get(const std::string& name) const;
  // Drops the animation held under name (a no-op when there is none).
  void remove(const std::string& name);
  // Drops every animation.
  void removeAll();
  std::size_t size() const { return animations_.size(); }

 private:
  AnimationCache() = default;
  ~AnimationCache() = default;

  std::unordered_map<std::string, Ptr<Animation>> animations_;
};

}  // namespace eng
