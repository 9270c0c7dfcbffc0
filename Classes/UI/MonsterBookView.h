// One monster of the monster table as a card of the monster book: locked (placeholder picture,
// kill count 0, "+???") until the player has killed it once, then its picture, kill count and
// kill-reward coins.
#pragma once

#include "eng/layer.h"

namespace eng {
class Sprite;
class TextLabel;
}  // namespace eng

class MonsterBookView : public eng::ColorLayer {
 public:
  // Monster number whose kills also count for monster 43.
  static constexpr int kSharedKillsMonster = 55;

  // A new locked cell; null on failure.
  static MonsterBookView* create();

  MonsterBookView();
  // Logs "~MonsterBookView".
  ~MonsterBookView() override;
  // Frame, placeholder picture, coin and the two labels; no monster.
  bool init() override;

  // Stores the 1-based monster number and fills the cell.
  void setMonsterData(int monsterNumber);
  // Fills the cell again from the current kill counts; a cell never goes back to locked.
  void setUpdata();
  // Pop-in: scale 0 now, then after delay seconds to 0.7 in 0.25 s and to 0.6 in 0.1 s.
  void setAction(float delay);
  // Do nothing.
  virtual void setShow(bool) {}
  void setShowTouchPriority(int) {}

  // The monster shown (-1: none) and the cell's nodes.
  int getMonsterNumber() const { return monsterNumber; }
  eng::Sprite* getPicture() const { return picture; }
  eng::TextLabel* getKillLabel() const { return killLabel; }
  eng::TextLabel* getRewardLabel() const { return rewardLabel; }

 private:
  void setData();

  int monsterNumber;
  eng::Sprite* frame;
  eng::Sprite* picture;
  eng::Sprite* coin;
  eng::TextLabel* killLabel;
  eng::TextLabel* rewardLabel;
};
