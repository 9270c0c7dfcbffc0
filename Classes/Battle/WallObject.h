// A fence on the fence line: blocks the monsters of its lane while it has hit points, takes the
// monsters' shots, is healed by purple missiles and restored by the repair item. Its hit points
// are part of the battle score.
#pragma once

#include "Battle/GameObject.h"
#include "eng/ptr.h"

namespace eng {
class ProgressBar;
class Sprite;
}  // namespace eng

class DataFence;
class MissileObject;

class WallObject : public GameObject {
 public:
  // States.
  static constexpr int kStateNew = 0;
  static constexpr int kStateStanding = 1;
  static constexpr int kStateBeingHit = 5;
  static constexpr int kStateDestroyed = 6;
  // Drawing order of a wreck: behind every monster (they take minus their y, -870..-408).
  static constexpr int kWreckZ = -870;

  // A fence of a fence-table row (the create pattern of battle objects).
  static WallObject* create(const Json::Value& row);
  WallObject();
  ~WallObject() override;
  // Content 75 x 75, body and hidden bar; state 1.
  bool init() override;

  // Makes the record (the score gains its hit points), places the body again, stores the cell.
  void setPoint(int lane, int row);
  // Per-frame step, run by the battlefield: the repair item, then the bar and picture (dt unused).
  void update(float dt) override;
  // A monster shot's hit; false for the shot that hit last.
  bool onHit(GameObject* shot) override;
  // A purple missile's heal: 15 % of the maximum for a cell missile, 30 % for a square.
  void onHeal(MissileObject* missile);
  // True when the hit points differ from the maximum.
  bool isRepairNeed() const;
  int getState() const { return state; }
  DataFence* getDataFence() const { return data.get(); }
  // Picture 1..4 the body shows; the hidden bar, whose fill follows the hit points.
  int getPictureIndex() const { return pictureIndex; }
  eng::ProgressBar* getHpBar() const { return hpBar; }
  eng::Sprite* getBody() const { return body; }
  void actionHealEnd() {}

 private:
  void setDataFence();
  void createObj();
  void setObj();
  void addObj();
  void setItemReapair();
  void displayHpbar();
  void actionHit();
  void actionHeal();
  void showPicture(int index);
  float maxHp() const;
  void setZ(int z);

  eng::Ptr<DataFence> data;
  int state;
  int lastHitTag;
  int pictureIndex;
  eng::Sprite* body;
  eng::Sprite* hpBarBack;
  eng::ProgressBar* hpBar;
};
