#include "Tutorial/StageTutorialLayer.h"

#include <vector>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Scene/LoadingScene.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/TutorialTextView.h"
#include "eng/actions/actions.h"
#include "eng/director.h"
#include "eng/ptr.h"
#include "eng/reset_hooks.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/touch.h"

namespace {
StageTutorialLayer* s_stageTutorial = nullptr;

// The dimming a step starts with.
enum class Dim { Keep, Full, None };

// One step: its caption, the dimming it starts with, and as it settles the hole (y measured down
// from the top of the visible screen: the hole's lower edge lies `fromTop` below it; no hole: full
// dimming, no change: keep), the finger's lower-left corner (y from the top too) and whether the
// next button shows.
struct Step {
  int caption = 0;
  Dim start = Dim::Keep;
  enum class Settle { Keep, Hole, Full } settle = Settle::Keep;
  eng::Rect hole{};  // x, y from the top, width, height
  bool finger = false;
  eng::Vec2 fingerAt{};  // x, y from the top
};
using S = Step::Settle;

// Steps 0 to 12 (3 and 11 have no row of their own: the battle tutorial, and straight on to 12).
const std::vector<Step>& steps() {
  static const std::vector<Step> kSteps = {
      {.caption = 87, .start = Dim::None},
      {.caption = 88},
      {.caption = 89},
      {},
      // Both game-mode buttons, then each of them, then the shop.
      {.caption = 127, .settle = S::Hole, .hole = {190, 70, 270, 60}, .finger = true, .fingerAt = {381, 102}},
      {.caption = 128,
       .start = Dim::Full,
       .settle = S::Hole,
       .hole = {330, 70, 130, 60},
       .finger = true,
       .fingerAt = {380, 117}},
      {.caption = 129,
       .start = Dim::Full,
       .settle = S::Hole,
       .hole = {200, 70, 130, 60},
       .finger = true,
       .fingerAt = {270, 117}},
      {.caption = 130, .settle = S::Full},
      {.caption = 131, .start = Dim::Full, .settle = S::Hole, .hole = {190, 70, 270, 60}},
      {.caption = 132, .start = Dim::Full, .settle = S::Hole, .hole = {565, 150, 73, 79}},
      {.caption = 133, .settle = S::Full},
      {},
      {.caption = 135},
  };
  return kSteps;
}

float visibleHeight() { return eng::Director::instance().visibleSize().height; }
}  // namespace

StageTutorialLayer* StageTutorialLayer::create() { return eng::createObject<StageTutorialLayer>(); }

StageTutorialLayer* StageTutorialLayer::sharedStageTutorialLayer() {
  if (!s_stageTutorial) {
    eng::releaseAtReset(s_stageTutorial);
    s_stageTutorial = new StageTutorialLayer();
    s_stageTutorial->init();
  }
  return s_stageTutorial;
}

StageTutorialLayer::StageTutorialLayer() : step(0) {}

StageTutorialLayer::~StageTutorialLayer() {
  if (s_stageTutorial == this) s_stageTutorial = nullptr;
}

bool StageTutorialLayer::init() {
  if (!TutorialOverlay::init()) return false;
  step = 0;
  return true;
}

eng::Rect StageTutorialLayer::nextArea() const {
  const eng::Size button = nextButton->contentSize();
  return eng::Rect(38, 320, button.width + 38, button.height + 320);
}

void StageTutorialLayer::onStart() { begin(0); }

void StageTutorialLayer::onStart2() { begin(kSecondHalf); }

void StageTutorialLayer::begin(int first) {
  listenFirst([this](eng::Touch* touch) {
    if (nextArea().containsPoint(touch->location())) onNext(nullptr);
    return true;
  });
  step = first;
  actionTutorial();
}

void StageTutorialLayer::onNext(eng::Object*) {
  nextButton->setVisible(false);
  ++step;
  actionTutorial();
}

void StageTutorialLayer::setCover(const eng::Rect& hole) { coverScreen(hole); }

void StageTutorialLayer::actionTutorial() {
  finger->stopAllActions();
  finger->setVisible(false);
  if (step == kBattleStep) return onEnd();
  if (step == kLastStep) return onEnd2();
  // The step after the last caption of the second half shows nothing of its own.
  if (step == kLastStep - 2) ++step;
  if (step < 0 || step >= static_cast<int>(steps().size())) return;
  const Step& s = steps()[static_cast<std::size_t>(step)];
  nextButton->setVisible(false);
  textView->setTextNum(s.caption);
  if (s.start == Dim::Full) setCover(eng::Rect(-1, 0, 0, 0));
  if (s.start == Dim::None) setCover(eng::Rect(0, -1, 0, 0));
  runAction(eng::Sequence::create(std::vector<eng::Action*>{eng::CallFunc::create([this] { actionTutorialEnd(); })}));
}

void StageTutorialLayer::actionTutorialEnd() {
  if (step == kBattleStep) return onEnd();
  if (step == kLastStep) return onEnd2();
  if (step < 0 || step >= static_cast<int>(steps().size())) return;
  const Step& s = steps()[static_cast<std::size_t>(step)];
  const float top = visibleHeight();
  if (s.settle == S::Full) setCover(eng::Rect(-1, 0, 0, 0));
  if (s.settle == S::Hole)
    setCover(eng::Rect(s.hole.origin.x, top - s.hole.origin.y, s.hole.size.width, s.hole.size.height));
  if (s.finger) rockFinger(eng::Vec2(s.fingerAt.x, top - s.fingerAt.y), 0);
  nextButton->setVisible(true);
}

void StageTutorialLayer::leave() {
  stopListening();
  setVisible(false);
  eng::Ptr<StageTutorialLayer> keep(this);
  removeFromParent(true);
}

void StageTutorialLayer::onEnd() {
  DataGameSetup::sharedDataGameSetup()->setSTAGE_TUTORIAL(true);
  eng::Director::instance().replaceScene(LoadingScene::scene(LoadingScene::kTargetTutorial, 0, 0));
  leave();
}

void StageTutorialLayer::onEnd2() {
  requestTutorial();
  DataGameSetup::sharedDataGameSetup()->setSTAGE_TUTORIAL(false);
  UserData::getInstance()->setisTutorial(true);
  leave();
}
