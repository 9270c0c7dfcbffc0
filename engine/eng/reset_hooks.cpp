#include "eng/reset_hooks.h"

#include <unordered_set>
#include <vector>

#include "eng/audio.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/key_value_store.h"
#include "eng/object.h"

namespace eng {

namespace {
std::vector<std::function<void()>>& hooks() {
  static std::vector<std::function<void()>> list;
  return list;
}
// Keys of the hooks of registerResetHookOnce that have not run yet.
std::unordered_set<const void*>& waitingKeys() {
  static std::unordered_set<const void*> keys;
  return keys;
}
}  // namespace

void registerResetHook(std::function<void()> fn) { hooks().push_back(std::move(fn)); }

void registerResetHookOnce(const void* key, std::function<void()> fn) {
  if (!waitingKeys().insert(key).second) return;
  registerResetHook([key, fn = std::move(fn)] {
    waitingKeys().erase(key);
    fn();
  });
}

void resetAllSingletons() {
  // Game singletons first: they may hold nodes that unregister from the director.
  while (!hooks().empty()) {
    auto fn = std::move(hooks().back());
    hooks().pop_back();
    fn();
  }
  ReleasePool::current().drain();
  Director::resetInstance();
  KeyValueStore::resetInstance();
  FileUtils::resetInstance();
  Audio::setInstance(nullptr);
}

}  // namespace eng
