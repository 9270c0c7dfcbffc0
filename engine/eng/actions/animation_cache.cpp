/*
 * Keeps animations by name in one instance made on demand; its reset hook deletes it and nulls the
 * pointer, so the next instance() call starts an empty cache and registers a hook again.
 */
#include "eng/actions/animation_cache.h"

#include "eng/reset_hooks.h"

namespace eng {

namespace {
AnimationCache* g_cache = nullptr;
}

AnimationCache& AnimationCache::instance() {
  if (!g_cache) {
    g_cache = new AnimationCache();
    registerResetHook([] {
      delete g_cache;
      g_cache = nullptr;
    });
  }
  return *g_cache;
}

void AnimationCache::add(Animation* animation, const std::string& name) {
  // Adding null erases the name, so no null entry is stored.
  if (!animation) {
    remove(name);
    return;
  }
  animations_[name] = animation;
}

Animation* AnimationCache::get(const std::string& name) const {
  auto it = animations_.find(name);
  return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::remove(const std::string& name) { animations_.erase(name); }

void AnimationCache::removeAll() { animations_.clear(); }

}  // namespace eng
