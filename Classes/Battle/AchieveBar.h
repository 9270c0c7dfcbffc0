// The score gauge of the battle HUD: a bar filling upwards with the battle score, the three star
// thresholds marked along its 416-point track (bottom 26 points above the origin); the highest star
// reached blinks.
#pragma once

#include "eng/layer.h"

namespace eng {
class ProgressBar;
class Sprite;
}  // namespace eng

class AchieveBar : public eng::ColorLayer {
 public:
  // Bottom of the track above the gauge's origin and its height, in design points.
  static constexpr int kTrackBottom = 26;
  static constexpr int kTrackHeight = 416;

  // A new transparent gauge (autoreleased); null on failure.
  static AchieveBar* create();
  AchieveBar();
  ~AchieveBar() override;
  bool init() override;

  // Stores the three star scores, sets the maximum to 1.2 x the third and places stars and markers.
  void setAchiveScore(long first, long second, long third);
  // Fills the bar to score / maximum and makes the star of the highest threshold reached blink.
  void setCurrentScore(long score);

  long getCurrentScore() const { return currentScore; }
  int getMaximum() const { return maximum; }
  eng::ProgressBar* getFill() const { return fill; }
  // Star and marker i (1..3).
  eng::Sprite* getStar(int i) const { return stars[i - 1]; }
  eng::Sprite* getMarker(int i) const { return markers[i - 1]; }

 private:
  long currentScore;
  long firstScore;
  long secondScore;
  long thirdScore;
  int maximum;
  eng::Sprite* back;
  eng::ProgressBar* fill;
  eng::Sprite* stars[3];
  eng::Sprite* markers[3];
};
