/*
 * Builds and drives a vertical score gauge with three star marks. create() makes and initialises
 * the gauge, with the marks still unplaced. setAchiveScore() must then store the thresholds and
 * derive the maximum, since setCurrentScore() compares and scales against both. Both the fill and
 * the marks are measured against that same maximum, so the bar's edge meets a mark as its
 * threshold is reached.
 */
#include "Battle/AchieveBar.h"

#include "eng/actions/actions.h"
#include "eng/progress_bar.h"
#include "eng/sprite.h"

AchieveBar* AchieveBar::create() {
  auto* bar = new AchieveBar();
  if (!bar->init()) {
    delete bar;
    return nullptr;
  }
  bar->autorelease();
  return bar;
}

AchieveBar::AchieveBar()
    : currentScore(0),
      firstScore(0),
      secondScore(0),
      thirdScore(0),
      maximum(0),
      back(nullptr),
      fill(nullptr),
      stars{nullptr, nullptr, nullptr},
      markers{nullptr, nullptr, nullptr} {}

AchieveBar::~AchieveBar() = default;

bool AchieveBar::init() {
  if (!eng::ColorLayer::init()) return false;
  setColor(eng::Color3B(0, 0, 0));
  setOpacity(0);
  back = eng::Sprite::createWithSpriteFrameName("m_game_battle_rbar_001.png");
  back->setAnchorPoint(eng::Vec2(0, 0));
  back->setPosition(0, 0);
  fill = eng::ProgressBar::create(eng::Sprite::createWithSpriteFrameName("m_game_battle_rbar_002.png"));
  fill->setType(eng::ProgressBar::Type::Bar);
  // The midpoint at the bottom and a change rate of 0 across and 1 up make the bar grow upwards at
  // full width.
  fill->setMidpoint(eng::Vec2(0, 0));
  fill->setBarChangeRate(eng::Vec2(0, 1));
  fill->setAnchorPoint(eng::Vec2(0, 0.5f));
  // The anchor is at half height, so adding half the height puts the lower edge of the bar on the
  // track's bottom.
  fill->setPosition(13, fill->contentSize().height / 2 + kTrackBottom);
  static constexpr const char* kStarFrames[] = {"m_game_battle_rbar_003.png", "m_game_battle_rbar_004.png",
                                                "m_game_battle_rbar_005.png"};
  for (int i = 0; i < 3; ++i) {
    stars[i] = eng::Sprite::createWithSpriteFrameName(kStarFrames[i]);
    stars[i]->setAnchorPoint(eng::Vec2(0, 0.5f));
    markers[i] = eng::Sprite::createWithSpriteFrameName("m_game_battle_rbar_006.png");
    markers[i]->setAnchorPoint(eng::Vec2(0, 0.5f));
  }
  addChild(back, 0);
  addChild(fill, 0);
  for (eng::Sprite* marker : markers) addChild(marker, 0);
  for (eng::Sprite* star : stars) addChild(star, 0);
  return true;
}

void AchieveBar::setAchiveScore(long first, long second, long third) {
  firstScore = first;
  secondScore = second;
  thirdScore = third;
  // The extra fifth leaves room above the third star. With third = 1000 the maximum is 1200 and
  // the third mark is lifted by 1000 * 416 / 1200 = 346, so it sits at y = 372.
  maximum = static_cast<int>(static_cast<float>(third) * 1.2f);
  fill->setPosition(13, fill->contentSize().height / 2 + kTrackBottom);
  const long thresholds[] = {first, second, third};
  for (int i = 0; i < 3; ++i) {
    // A gauge without a positive maximum (no monster with hit points) keeps its marks at the
    // bottom of the track.
    const long lifted = maximum >= 1 ? thresholds[i] * kTrackHeight / maximum : 0;
    const float y = static_cast<float>(lifted + kTrackBottom);
    stars[i]->setPosition(20, y);
    markers[i]->setPosition(0, y);
  }
}

void AchieveBar::setCurrentScore(long score) {
  currentScore = score;
  int reached = -1;
  if (score >= thirdScore)
    reached = 2;
  else if (score >= secondScore)
    reached = 1;
  else if (score >= firstScore)
    reached = 0;
  // A star that is already blinking is left alone; starting again on each score change would
  // restart its blink.
  if (reached >= 0 && stars[reached]->numberOfRunningActions() == 0) {
    for (int i = 0; i < 3; ++i) {
      if (i == reached) continue;
      stars[i]->stopAllActions();
      // A blink can be stopped while its star is hidden, so the star is shown again.
      stars[i]->setVisible(true);
    }
    stars[reached]->runAction(eng::RepeatForever::create(eng::Blink::create(1.0f, 2)));
  }
  fill->setPercentage(maximum >= 1 ? static_cast<float>(score) / static_cast<float>(maximum) * 100.0f : 0.0f);
}
