// The start panel of one stage, shared by the stage ready popup and the stage end popup: the stage
// number, the stars earned on it, its three-star score, the food toggle and the start button. The
// two popups differ only in the settings below.
#pragma once

#include <cstdint>

#include "UI/MenuHandler.h"
#include "eng/layer.h"

namespace eng {
class BitmapLabel;
class Sprite;
class TextLabel;
}  // namespace eng
class SpriteToggle;
class WarningPopup;

class StageStartPanel : public eng::Layer {
 public:
  struct Settings {
    float stageLabelY;          // centre of the stage number
    float scoreFontSize;        // points of the three-star score
    bool captionsOverInnerBox;  // the captions frame is added after the inner box
  };
  // The stage ready popup's panel and the stage end popup's.
  static constexpr Settings kReadySettings{818, 24, false};
  static constexpr Settings kEndSettings{823, 28, true};

  // A panel calling onStart from its start button and onFood after each tap on its food toggle.
  static StageStartPanel* create(const Settings& settings, MenuHandler onStart, MenuHandler onFood);
  StageStartPanel();
  ~StageStartPanel() override;
  bool init(const Settings& settings, MenuHandler onStart, MenuHandler onFood);

  // The score of three stars on stage (1-160): the HP of its spawn rows' monsters (class 4 at 0.7)
  // times 1.7 times 20.8, in single precision rounded after every operation, truncated; 0 for a
  // stage without rows.
  static std::int32_t threeStarScore(int stage);
  // Shows stage's number, its three-star score and the stars of its stored grade (current game
  // mode); the food toggle off.
  void setStage(int stage);
  // The food toggle's tap, already applied: with no food item held the toggle goes back off and
  // dialog shows string-table entry 51.
  void onFoodTapped(WarningPopup* dialog);
  // The battle about to start takes the food toggle's choice (one food item spent when on) and
  // plays stage.
  void applyStart(int stage);

  SpriteToggle* getFoodToggle() const { return foodToggle; }
  eng::BitmapLabel* getStageLabel() const { return stageLabel; }
  eng::TextLabel* getScoreLabel() const { return scoreLabel; }
  eng::Sprite* getStar(int i) const { return stars[i]; }

 private:
  eng::BitmapLabel* stageLabel;
  eng::Sprite* stars[3];
  eng::TextLabel* scoreLabel;
  SpriteToggle* foodToggle;
};
