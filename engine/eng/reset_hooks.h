// Registry of process-wide singletons that the test kit tears down between tests.
#pragma once

#include <functional>

namespace eng {

// Registers fn to run at the next resetAllSingletons() (a singleton registers its own destruction
// when it is first made). Hooks run in reverse order of registration, then are forgotten.
void registerResetHook(std::function<void()> fn);
// Runs and forgets every registered hook, then resets the engine's own services.
void resetAllSingletons();

}  // namespace eng
