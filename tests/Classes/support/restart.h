// Ends the game's singletons as a new run of the process would, keeping the test's folders: the
// store in the writable folder is read again by the next first use.
#pragma once

#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/reset_hooks.h"
#include "eng/testkit/test_kit.h"

namespace tw {

inline void restartProcess(const eng::testkit::TestEnvironment& env) {
  eng::resetAllSingletons();
  eng::FileUtils& files = eng::FileUtils::instance();
  files.setResourceRoot(env.resourceRoot());
  files.setWritablePath(env.writablePath());
  eng::Director& director = eng::Director::instance();
  director.setFrameSize({640, 960});
  director.setDesignResolution({640, 960}, eng::ResolutionPolicy::FixedWidth);
}

}  // namespace tw
