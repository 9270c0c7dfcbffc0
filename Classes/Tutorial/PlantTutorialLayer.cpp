#include "Tutorial/PlantTutorialLayer.h"

#include <vector>

#include "Data/Globaldata.h"
#include "Data/UserData.h"
#include "Network/ManagerPlant.h"
#include "Scene/MapScene.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/TutorialTextView.h"
#include "eng/actions/actions.h"
#include "eng/director.h"
#include "eng/ptr.h"
#include "eng/reset_hooks.h"
#include "eng/sprite.h"
#include "eng/touch.h"

namespace {
PlantTutorialLayer* s_plantTutorial = nullptr;

enum class Text { Keep, Shown, Hidden };

// One step: its caption (0 none) and the caption box as it starts, its delay, and as it settles
// the hole (in the popups' content frame, lifted with them; none: the full cover), the finger's
// lower-left corner, the caption box and the next button.
struct Step {
  int caption = 0;
  Text startText = Text::Keep;
  float delay = 0;
  bool hole = false;
  eng::Rect area{};
  bool finger = false;
  eng::Vec2 fingerAt{};
  Text settleText = Text::Keep;
  bool next = true;
};

// Pot 1's action button, the seed popup's buy button and the harvest popup's OK button lie under
// these holes.
constexpr eng::Rect kPotButton{98, 216, 135, 60};
constexpr eng::Rect kPopupButton{235, 245, 175, 72};
constexpr eng::Vec2 kPotFinger{165, 165};
constexpr eng::Vec2 kPopupFinger{327, 201};

const std::vector<Step>& steps() {
  static const std::vector<Step> kSteps = {
      {.caption = 136},
      {.caption = 137},
      {.caption = 138, .hole = true, .area = {107, 293, 133, 127}},
      {.caption = 139},
      {.caption = 140, .hole = true, .area = {145, 318, 56, 104}},
      // Pot 1's sow button.
      {.caption = 141,
       .hole = true,
       .area = kPotButton,
       .finger = true,
       .fingerAt = kPotFinger,
       .settleText = Text::Hidden,
       .next = false},
      // The free and the bought seed in the seed popup.
      {.caption = 142, .startText = Text::Shown, .delay = 0.5f, .hole = true, .area = {91, 382, 203, 172}},
      {.caption = 143, .hole = true, .area = {331, 382, 203, 172}},
      // The seed popup's buy button.
      {.caption = 144,
       .hole = true,
       .area = kPopupButton,
       .finger = true,
       .fingerAt = kPopupFinger,
       .settleText = Text::Hidden,
       .next = false},
      {.caption = 145, .startText = Text::Shown},
      {.caption = 146},
      // The plant ripens; a second later step 12 runs.
      {.caption = 147, .next = false},
      // Pot 1's harvest button.
      {.caption = 148, .hole = true, .area = kPotButton, .finger = true, .fingerAt = kPotFinger, .next = false},
      // The harvest popup's OK button, once its reward is shown.
      {.startText = Text::Hidden,
       .delay = 3.5f,
       .hole = true,
       .area = kPopupButton,
       .finger = true,
       .fingerAt = kPopupFinger,
       .next = false},
      {.caption = 150, .startText = Text::Shown},
      {.caption = 151},
  };
  return kSteps;
}

const Step* row(int n) {
  return n >= 0 && n < static_cast<int>(steps().size()) ? &steps()[static_cast<std::size_t>(n)] : nullptr;
}
}  // namespace

PlantTutorialLayer* PlantTutorialLayer::create() { return eng::createObject<PlantTutorialLayer>(); }

PlantTutorialLayer* PlantTutorialLayer::sharedPlantTutorialLayer() {
  if (!s_plantTutorial) {
    eng::releaseAtReset(s_plantTutorial);
    s_plantTutorial = new PlantTutorialLayer();
    s_plantTutorial->init();
  }
  return s_plantTutorial;
}

PlantTutorialLayer::PlantTutorialLayer() : offsetY(0), step(0) {}

PlantTutorialLayer::~PlantTutorialLayer() {
  unscheduleUpdate();
  if (s_plantTutorial == this) s_plantTutorial = nullptr;
}

bool PlantTutorialLayer::init() {
  if (!TutorialOverlay::init()) return false;
  offsetY = (eng::Director::instance().visibleSize().height - 960) / 2;
  step = 0;
  return true;
}

void PlantTutorialLayer::onEnter() {
  TutorialOverlay::onEnter();
  listenFirst([this](eng::Touch* touch) { return onTouchBegan(touch); });
}

eng::Rect PlantTutorialLayer::stepArea() const {
  switch (step) {
    case kSowStep:
    case kHarvestStep:
      return eng::Rect(kPotButton.origin.x, kPotButton.origin.y + offsetY, kPotButton.size.width,
                       kPotButton.size.height);
    case kBuyStep:
    case kOkStep:
      return eng::Rect(kPopupButton.origin.x, kPopupButton.origin.y + offsetY, kPopupButton.size.width,
                       kPopupButton.size.height);
    default: {
      const eng::Size button = nextButton->contentSize();
      return eng::Rect(38, 620, button.width + 38, button.height + 620);
    }
  }
}

bool PlantTutorialLayer::onTouchBegan(eng::Touch* touch) {
  if (!stepArea().containsPoint(touch->location())) return true;
  if (step == kSowStep || step == kBuyStep || step == kHarvestStep || step == kOkStep) {
    setCover(eng::Rect(-1, -1, 0, 0));
    onNext(nullptr);
  }
  // Unclaimed: the next button's menu and the farm popups below get the touch.
  return false;
}

void PlantTutorialLayer::onStart() {
  step = 0;
  actionTutorial();
}

void PlantTutorialLayer::onNext(eng::Object*) {
  nextButton->setVisible(false);
  ++step;
  ++Globaldata::getInstance()->value2;
  actionTutorial();
}

void PlantTutorialLayer::setCover(const eng::Rect& hole) { coverScreen(hole); }

namespace {
void showText(TutorialOverlay* overlay, Text text) {
  if (text != Text::Keep) overlay->setVisibleText(text == Text::Shown);
}
}  // namespace

void PlantTutorialLayer::actionTutorial() {
  finger->stopAllActions();
  finger->setVisible(false);
  setCover(eng::Rect(-1, 0, 0, 0));
  if (step == kLastStep) return onEnd();
  const Step* s = row(step);
  if (!s) return;
  nextButton->setVisible(false);
  showText(this, s->startText);
  if (s->caption > 0) textView->setTextNum(s->caption);
  eng::FiniteTimeAction* settle = eng::CallFunc::create([this] { actionTutorialEnd(); });
  if (s->delay > 0)
    runAction(eng::Sequence::create(eng::DelayTime::create(s->delay), settle));
  else
    runAction(eng::Sequence::create(std::vector<eng::Action*>{settle}));
}

void PlantTutorialLayer::actionTutorialEnd() {
  if (step == kLastStep) return onEnd();
  const Step* s = row(step);
  if (!s) return;
  if (step == kRipenStep) {
    // Not a tap: the plant ripens within a second, then the harvest step runs.
    ManagerPlant::sharedManagerPlant()->onTutorialEvent();
    nextButton->setVisible(false);
    step = kHarvestStep;
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::CallFunc::create([this] { actionTutorial(); })));
    return;
  }
  setCover(s->hole ? eng::Rect(s->area.origin.x, s->area.origin.y + offsetY, s->area.size.width, s->area.size.height)
                   : eng::Rect(-1, 0, 0, 0));
  if (s->finger) rockFinger(eng::Vec2(s->fingerAt.x, s->fingerAt.y + offsetY), 0);
  showText(this, s->settleText);
  if (s->next) nextButton->setVisible(true);
}

void PlantTutorialLayer::onEnd() {
  UserData* user = UserData::getInstance();
  user->setitem1(user->getitem1() + 1);
  user->setisTutorialPlant(true);
  requestTutorialPlant();
  stopListening();
  MapScene::getInstance()->onTutorialPlantEnd();
  setVisible(false);
  eng::Ptr<PlantTutorialLayer> keep(this);
  removeAllChildren();
  removeFromParent(true);
}
