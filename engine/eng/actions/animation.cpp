#include "eng/actions/animation.h"

namespace eng {

Animation* Animation::create() { return createObject<Animation>(); }

Animation* Animation::create(std::vector<std::string> frameNames, float delayPerFrame, unsigned loops) {
  return createObject<Animation>(std::move(frameNames), delayPerFrame, loops);
}

bool Animation::init(std::vector<std::string> frameNames, float delayPerFrame, unsigned loops) {
  frames_ = std::move(frameNames);
  setDelayPerFrame(delayPerFrame);
  loops_ = loops;
  return true;
}

}  // namespace eng
