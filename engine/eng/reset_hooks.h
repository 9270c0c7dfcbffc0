// Registry of process-wide singletons that the test kit tears down between tests.
#pragma once

#include <functional>
#include <utility>

namespace eng {

// Registers fn to run at the next resetAllSingletons() (a singleton registers its own destruction
// when it is first made). Hooks run in reverse order of registration, then are forgotten.
void registerResetHook(std::function<void()> fn);
// As registerResetHook, unless a hook registered under key has not run yet: a singleton made a
// second time before the next reset adds no second hook.
void registerResetHookOnce(const void* key, std::function<void()> fn);
// Runs and forgets every registered hook, then resets the engine's own services.
void resetAllSingletons();

// The hook of a singleton kept in a static pointer, registered where the instance is made (once
// per pointer until the next reset). At the reset the pointer goes back to null first, then
// releaseAtReset releases the reference it held (an Object made with new),
template <class T>
void releaseAtReset(T*& slot) {
  registerResetHookOnce(&slot, [&slot] {
    if (T* held = std::exchange(slot, nullptr)) held->release();
  });
}
// deleteAtReset deletes the instance (a plain class made with new),
template <class T>
void deleteAtReset(T*& slot) {
  registerResetHookOnce(&slot, [&slot] { delete std::exchange(slot, nullptr); });
}
// and forgetAtReset only forgets it: the pointer holds no reference (a node its parent owns).
template <class T>
void forgetAtReset(T*& slot) {
  registerResetHookOnce(&slot, [&slot] { slot = nullptr; });
}

}  // namespace eng
