/*
 * Fades by reading the target's opacity at start and writing a rounded blend towards the stored
 * end value on each update. FadeIn and FadeOut fix only that end value.
 */
#include "eng/actions/fade_actions.h"

#include "eng/actions/interpolate.h"
#include "eng/node.h"

namespace eng {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) { return createObject<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, std::uint8_t opacity) {
  setDuration(duration);
  to_ = opacity;
  return true;
}

void FadeTo::start(Node* target) {
  FiniteTimeAction::start(target);
  from_ = target->opacity();
}

void FadeTo::update(float t) {
  if (target_) target_->setOpacity(interpolate::lerpByte(from_, to_, t));
}

FadeTo* FadeTo::clone() const { return create(duration(), to_); }

FadeIn* FadeIn::create(float duration) { return createObject<FadeIn>(duration); }

// Overridden so that the copy stays a FadeIn; the inherited clone would return a plain FadeTo.
FadeIn* FadeIn::clone() const { return create(duration()); }

FadeOut* FadeOut::create(float duration) { return createObject<FadeOut>(duration); }

FadeOut* FadeOut::clone() const { return create(duration()); }

}  // namespace eng
