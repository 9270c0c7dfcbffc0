// The battle HUD, as far as the battle scene and the monsters reach it: its per-frame step, the
// combo and attack texts, the missile-item explosion and the end of the battle, which opens the
// stage-end or the infinity-end popup. The gauges, the tabs, the items and the roulette come with
// the HUD's own build.
#pragma once

#include "UI/GameLayer.h"

namespace eng {
class Sprite;
}

class ChallengeEndPopup;
class GameEndPopup;

class GameHudLayer : public GameLayer {
 public:
  // The HUD, made on first use; the accessor holds its one reference.
  static GameHudLayer* sharedGameHudLayer();
  // Releases the accessor's reference and clears it; nothing when no HUD exists.
  static void Delete();
  GameHudLayer();
  ~GameHudLayer() override;
  // The combo text and the two end popups (hidden, z 1).
  bool init() override;
  // Per-frame step, run by the battle scene (dt in seconds).
  void update(float dt) override;
  // The combo text for CURRENT_COMBO - 1 (1..10), with its sound.
  void showCombo();
  // The attack text over lanes firstLane..lastLane for a group of piece kind `kind`.
  void showAttackText(int firstLane, int lastLane, int kind);
  // The missile item's explosion at (x, y) with its sound.
  void onMissilAction(float x, float y);
  // Pauses the battle and opens the stage-end popup with the stage, score and result (once).
  void onGameEnd(bool win);
  // Pauses the battle and opens the infinity-end popup with the score (once).
  void onInfinityEnd(bool win);

  GameEndPopup* getGameEndPopup() const { return gameEndPopup; }
  ChallengeEndPopup* getChallengeEndPopup() const { return challengeEndPopup; }
  eng::Sprite* getComboText() const { return comboText; }

 private:
  void actionLabCombo();
  void playEffect(const char* file);
  void playButtonSound();

  eng::Sprite* comboText;
  GameEndPopup* gameEndPopup;
  ChallengeEndPopup* challengeEndPopup;
};
