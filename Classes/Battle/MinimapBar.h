// The turn gauge of the battle HUD: one icon per spawn row still to come, climbing its 416-point
// track (bottom 26 points above the origin) as the row's spawn turn draws near; an icon enters
// when its row is `turns shown` turns away and leaves on its spawn turn.
#pragma once

#include <vector>

#include "eng/layer.h"
#include "eng/ptr.h"

namespace eng {
class ObjectArray;
class Sprite;
}  // namespace eng

class MinimapBar : public eng::ColorLayer {
 public:
  // A new transparent gauge (autoreleased); null on failure.
  static MinimapBar* create();
  MinimapBar();
  // Releases the icons (removed from the gauge).
  ~MinimapBar() override;
  bool init() override;

  // The spawn rows to show (DataStage entries); kept, not owned.
  void setStageData(eng::ObjectArray* rows) { stageData = rows; }
  // Turns ahead the gauge reaches.
  void setMaxTurn(int turns) { maxTurn = turns; }
  void setCurrentTurn(int turn) { currentTurn = turn; }
  // Makes the icons of the rows whose spawn turn lies after the current turn (again from scratch).
  void showEnemy();
  // The icon of a row: the last row's frame or the common one, anchored at its top centre.
  eng::Sprite* makeEnemyIcon(int monsterClass, bool last);
  // Places icons in range, adds those coming in and drops those whose turn has come, for
  // CURRENT_TURN (dt unused).
  void update(float dt) override;

  // Icons still to come (tag: spawn turn), in row order; empty before showEnemy.
  const std::vector<eng::Ptr<eng::Sprite>>& getIcons() const { return icons; }
  bool hasIcons() const { return iconsMade; }
  float getPixelsPerTurn() const { return pixelsPerTurn; }

 private:
  float iconY(int spawnTurn) const;
  void dropIcons();

  eng::ObjectArray* stageData;
  int maxTurn;
  int currentTurn;
  float pixelsPerTurn;
  eng::Sprite* back;
  std::vector<eng::Ptr<eng::Sprite>> icons;
  bool iconsMade;
};
