// A player that follows a tutorial by touching what its overlay shows: the next button, a point of
// the hole, the finger's tip; where the battle tutorial shows nothing, the item pickers' and the
// roulette's buttons. It steps the game with the frame function it is given, so the same player
// serves a test on the bare clock and a road through the real game.
#pragma once

#include <functional>
#include <utility>

#include "Battle/GameHudLayer.h"
#include "Tutorial/BattleTutorialScript.h"
#include "Tutorial/GameTutorialLayer.h"
#include "Tutorial/PlantTutorialLayer.h"
#include "Tutorial/StageTutorialLayer.h"
#include "Tutorial/TGameHudLayer.h"
#include "Tutorial/TRoulettePopup.h"
#include "Tutorial/TutorialOverlay.h"
#include "Tutorial/TutorialScene.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/SlidePopup.h"
#include "eng/layer.h"
#include "eng/menu.h"
#include "eng/sprite.h"
#include "eng/testkit/test_kit.h"

namespace tw {

class TutorialPlayer {
 public:
  using Script = BattleTutorialScript;

  // What the player did in the battle tutorial's repair step.
  struct Play {
    int repairedLane = -1;  // -1: no fence needed repair
  };

  TutorialPlayer(eng::testkit::TestEnvironment& env, std::function<void()> frame)
      : env_(env), frame_(std::move(frame)) {}

  // Steps frames until done() holds, at most `seconds`; whether it came.
  bool waitFor(const std::function<bool()>& done, double seconds = 10) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      if (done()) return true;
      frame_();
    }
    return done();
  }
  void stepFrames(int n) {
    for (int i = 0; i < n; ++i) frame_();
  }
  void stepSeconds(double seconds) { stepFrames(static_cast<int>(seconds * 60)); }

  static eng::Vec2 centreOf(eng::Node* node) {
    const eng::Size s = node->contentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
  }
  void tapNode(eng::Node* node) { env_.tap(centreOf(node)); }

  // The hole the four panels of an overlay leave, or an empty rectangle when they are hidden.
  static eng::Rect hole(const TutorialOverlay* overlay) {
    eng::ColorLayer* below = overlay->getCover(2);
    if (!below->isVisible()) return {};
    return eng::Rect(below->positionX(), below->positionY() + below->contentSize().height, below->contentSize().width,
                     overlay->getCover(3)->positionY() - below->positionY() - below->contentSize().height);
  }
  static bool holeShown(const TutorialOverlay* overlay) { return hole(overlay).size.width > 0; }
  // Where the finger points: its top-left corner.
  static eng::Vec2 fingerTip(const TutorialOverlay* overlay) {
    eng::Sprite* finger = overlay->getFinger();
    return finger->convertToWorldSpace({0, finger->contentSize().height});
  }
  static bool nextShown(const TutorialOverlay* overlay) { return overlay->getNextButton()->isVisible(); }
  static bool fingerShown(const TutorialOverlay* overlay) { return overlay->getFinger()->isVisible(); }

  // A finger moving from `from` to `to` over ten frames.
  void drag(eng::Vec2 from, eng::Vec2 to) {
    env_.touchBegan(from);
    for (int i = 1; i <= 10; ++i) {
      frame_();
      env_.touchMoved(from + (to - from) * (static_cast<float>(i) / 10));
    }
    env_.touchEnded(to);
  }
  // A drag along the finger's stroke: from where it starts to where it nearly ends a second later.
  void dragAlongFinger(const TutorialOverlay* overlay) {
    const eng::Vec2 from = fingerTip(overlay);
    stepFrames(57);
    drag(from, fingerTip(overlay));
  }

  // The lane button of lane in a picker, or null.
  static eng::Node* laneButton(eng::Menu* picker, int lane) {
    if (!picker) return nullptr;
    for (eng::Node* child : picker->children())
      if (child->tag() == lane && child->isVisible()) return child;
    return nullptr;
  }

  // Plays the battle tutorial's current step as a player would; true once the step is left.
  bool playBattleStep(TutorialScene* game, Play& play) {
    GameTutorialLayer* overlay = game->getTutorialLayer();
    TGameHudLayer* hud = game->getTGameHudLayer();
    const int n = overlay->getTutorialNumber();
    const Script::Step& row = *Script::step(n);
    // A player waits for a sliding item tab to come to rest.
    if (!waitFor([&] { return hud->getItemTab()->numberOfRunningActions() == 0; })) return false;
    switch (row.await) {
      case Script::Await::Next:
        if (!waitFor([&] { return nextShown(overlay); })) return false;
        tapNode(overlay->getNextButton());
        break;
      case Script::Await::Swipe:
        if (!waitFor([&] { return fingerShown(overlay); })) return false;
        dragAlongFinger(overlay);
        break;
      case Script::Await::Fire: {
        if (!waitFor([&] { return holeShown(overlay); })) return false;
        // The board's holes frame whole cells: a tap in the middle of the hole's lower-left cell.
        const eng::Rect h = hole(overlay);
        env_.tap({h.minX() + 37.5f, h.minY() + 37.5f});
        break;
      }
      case Script::Await::TabOpened:
      case Script::Await::RepairTapped:
      case Script::Await::RocketTapped:
        if (!waitFor([&] { return fingerShown(overlay); })) return false;
        env_.tap(fingerTip(overlay));
        break;
      case Script::Await::RepairDone: {
        if (!waitFor([&] { return hud->getRepairOverlay() != nullptr; })) return false;
        for (int lane = 0; lane < 7 && play.repairedLane < 0; ++lane)
          if (eng::Node* fence = laneButton(hud->getRepairOverlay(), lane)) {
            play.repairedLane = lane;
            tapNode(fence);
          }
        // With every fence whole the picker shows its caption only: a second tap on the repair
        // button closes it, and the script goes on with the item tab left open.
        if (play.repairedLane < 0) tapNode(hud->getItemButton(GameHudLayer::kItemRepair));
        break;
      }
      case Script::Await::RocketLane:
        if (!waitFor([&] { return laneButton(hud->getRocketOverlay(), 3) != nullptr; })) return false;
        tapNode(laneButton(hud->getRocketOverlay(), 3));
        break;
      case Script::Await::WindDone:
      case Script::Await::RouletteResult: {
        if (!waitFor([&] { return fingerShown(overlay); })) return false;
        if (!hud->getItemTab()->getShow()) env_.tap(fingerTip(overlay));
        // The tab opened: the hole moves to the one button that works.
        if (!waitFor([&] { return holeShown(overlay) && hole(overlay).origin.y == 75; })) return false;
        const eng::Rect h = hole(overlay);
        env_.tap({h.midX(), h.midY()});
        if (row.await == Script::Await::RouletteResult) {
          TRoulettePopup* roulette = static_cast<TRoulettePopup*>(hud->getRoulettePopup());
          if (!waitFor([&] { return roulette->isShown() && roulette->getStopButton()->isEnabled(); })) return false;
          stepSeconds(0.5);
          tapNode(roulette->getStopButton());
        }
        break;
      }
    }
    return waitFor([&] { return overlay->getTutorialNumber() != n; }, 12);
  }

  // Plays the battle tutorial from its current step through its last next tap; false when a step
  // was not left.
  bool playBattleTutorial(TutorialScene* game, Play& play) {
    while (true) {
      const bool last = game->getTutorialLayer()->getTutorialNumber() == GameTutorialLayer::kLastStep;
      if (!playBattleStep(game, play)) return false;
      if (last) return true;
    }
  }

  // Plays the stage map tutorial's current half to its end: each step's next button once it shows.
  bool playStageTutorial(StageTutorialLayer* overlay) {
    eng::Ptr<StageTutorialLayer> keep(overlay);
    while (overlay->parent()) {
      const int n = overlay->getStep();
      if (!waitFor([&] { return nextShown(overlay) || !overlay->parent(); })) return false;
      if (!overlay->parent()) break;
      tapNode(overlay->getNextButton());
      if (!waitFor([&] { return overlay->getStep() != n || !overlay->parent(); }, 3)) return false;
    }
    return true;
  }

  // Plays the farm tutorial to its end: the pass-through steps by a touch in their area, the others
  // by their next button; the ripening step plays itself.
  bool playFarmTutorial(PlantTutorialLayer* overlay) {
    eng::Ptr<PlantTutorialLayer> keep(overlay);
    while (overlay->parent()) {
      const int n = overlay->getStep();
      if (n == PlantTutorialLayer::kRipenStep) {
        if (!waitFor([&] { return overlay->getStep() != n; }, 3)) return false;
        continue;
      }
      // Each step settles before its touch counts (the harvest's reward counts up for 3.5 s).
      stepSeconds(n == PlantTutorialLayer::kOkStep ? 3.6 : 0.6);
      if (n == PlantTutorialLayer::kSowStep || n == PlantTutorialLayer::kBuyStep ||
          n == PlantTutorialLayer::kHarvestStep || n == PlantTutorialLayer::kOkStep) {
        const eng::Rect area = overlay->stepArea();
        env_.tap({area.midX(), area.midY()});
      } else {
        if (!waitFor([&] { return nextShown(overlay); })) return false;
        tapNode(overlay->getNextButton());
      }
      if (!waitFor([&] { return overlay->getStep() != n || !overlay->parent(); }, 3)) return false;
    }
    return true;
  }

 private:
  eng::testkit::TestEnvironment& env_;
  std::function<void()> frame_;
};

}  // namespace tw
