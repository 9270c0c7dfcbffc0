// One row of the infinity ranking: a box with the rank (a medal for places 1 to 3, the number
// above), a photo frame and the score with thousands separators. 433 x 87. Nothing makes one yet.
#pragma once

#include "UI/LayerView.h"
#include "UI/MenuHandler.h"

namespace eng {
class BitmapLabel;
class Sprite;
class TextLabel;
}  // namespace eng

class DataRanking;

class ChallengeRankView : public LayerView {
 public:
  // A new empty row; null on failure.
  static ChallengeRankView* create();

  ChallengeRankView();
  ~ChallengeRankView() override;
  // 433 x 87 with its box, photo frame, photo, medal and labels; show priority -149.
  bool init() override;
  void setShow(bool show) override;

  // Fills the row from the record (null: nothing): medal or rank number, score with separators,
  // photo frame back to 51 x 51 at (79, 20). The name is not changed.
  void setDataRank(DataRanking* data);
  void setShowTouchPriority(int priority) { LayerView::setShowTouchPriority(priority); }
  // Do nothing.
  void addTarget(MenuHandler) {}
  void setIdx(int) {}

  // The row's nodes (the rank label is null when its font cannot be read).
  eng::Sprite* getMedal() const { return medal; }
  eng::BitmapLabel* getRankLabel() const { return rankLabel; }
  eng::TextLabel* getScoreLabel() const { return scoreLabel; }
  eng::TextLabel* getNameLabel() const { return nameLabel; }

 private:
  eng::Sprite* box;
  eng::Sprite* photoFrame;
  eng::Sprite* photo;
  eng::Sprite* medal;
  eng::BitmapLabel* rankLabel;  // null when the rank font cannot be read
  eng::TextLabel* nameLabel;
  eng::TextLabel* scoreLabel;
};
