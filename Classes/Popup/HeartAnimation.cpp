/*
 * Runs the heart as one action sequence on a temporary sprite, so the caller only supplies a layer
 * and what happens next.
 */
#include "Popup/HeartAnimation.h"

#include <utility>

#include "Data/UserData.h"
#include "eng/actions/actions.h"
#include "eng/audio.h"
#include "eng/sprite.h"

void HeartAnimation::play(eng::Node* layer, std::function<void()> onEnd) {
  if (UserData::getInstance()->getisSoundEffect()) eng::Audio::instance().playEffect("Sound/game_se_heart_001.mp3");
  eng::Sprite* heart = eng::Sprite::createWithSpriteFrameName("heart_effect_000.png");
  heart->setPosition({320, 480});
  heart->setVisible(true);
  layer->addChild(heart, 2);
  eng::Animation* breaking = eng::Animation::create(
      {"heart_effect_000.png", "heart_effect_001.png", "heart_effect_002.png", "heart_effect_003.png"}, 0.1f);
  // Four scalings of 0.2 s, four frames of 0.1 s and a 0.2 s rise add up to kSeconds: 0.8 + 0.4 +
  // 0.2 = 1.4. A change to a duration here must be matched there, and onEnd runs while the heart
  // is still on the layer.
  heart->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.2f), eng::ScaleTo::create(0.2f, 1.0f),
                                          eng::ScaleTo::create(0.2f, 1.5f), eng::ScaleTo::create(0.2f, 1.0f),
                                          eng::Animate::create(breaking), eng::MoveBy::create(0.2f, {0, 20}),
                                          eng::CallFunc::create(std::move(onEnd)), eng::RemoveSelf::create()}));
}
