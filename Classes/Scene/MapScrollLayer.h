// The world map itself: a vertical scroll view over a map 15200 points high holding the 160 stage
// buttons, the 8 key gates, the fog over locked blocks, the player's avatar and the ambient
// animations. It gates the stages, places and walks the avatar, culls the buttons and loads three
// background bands as the view scrolls, and opens a block's fog when its gate opens.
#pragma once

#include "eng/object_array.h"
#include "eng/ptr.h"
#include "eng/widgets/scroll_view.h"

namespace eng {
class Menu;
class ParticleBatchNode;
class ParticleSystem;
class Sprite;
}  // namespace eng

class BaseScene;
class KeyMenuItemSprite;
class MapScene;
class StageFog;
class StageMenuItemSprite;
class StageTile;

class MapScrollLayer : public eng::ScrollView, public eng::ScrollViewDelegate {
 public:
  static constexpr int kStages = 160;
  static constexpr int kGates = 8;
  // Stages gated by each key gate, and the map's height in design points.
  static constexpr int kStagesPerGate = 20;
  static constexpr float kMapHeight = 15200.0f;
  // Background bands "game_map_%03d.png" 1 to 16, band n from height 1000 n - 900.
  static constexpr int kBands = 16;
  // Seconds of the avatar's walk, of the scroll to a new mode's stage and of a block's opening.
  static constexpr float kWalkSeconds = 0.6f;
  static constexpr float kModeScrollSeconds = 0.5f;
  static constexpr float kOpenScrollSeconds = 2.0f;
  // Tags of the ambient animations.
  static constexpr int kTagWindmill = 10;
  static constexpr int kTagGull = 20;
  static constexpr int kTagWaterfall = 30;
  static constexpr int kTagLight = 50;
  static constexpr int kTagOrange = 60;
  static constexpr int kTagBalloon = 70;

  // Point of stage index i (0 to 159) and of key gate k (0 to 7) on the map; buttons and the
  // avatar stand 100 points above their point.
  static eng::Vec2 stagePoint(int index);
  static eng::Vec2 keyPoint(int gate);
  // Height of the fog of gate k.
  static float fogHeight(int gate);
  // The three bands held with the bottom of the screen at map height -offsetY.
  static void bandsFor(float offsetY, int bands[3]);

  // A new map, built and placed; null when it cannot be made.
  static MapScrollLayer* create();
  MapScrollLayer();
  // Releases the fog list; removes every child.
  ~MapScrollLayer() override;
  // The whole build: view and container, the centring on the last cleared stage, the buttons, fog,
  // avatar and ambient nodes, the gating, the first bands.
  bool init() override;

  // The map scene that hears of stage, key and mission taps (a MapScene, else none).
  void setParentScene(BaseScene* scene);
  // Stage number 1 to 160 whose ready popup opens after the avatar's next walk; -1 for none.
  void setNextReadyStage(int stage) { nextReadyStage = stage; }
  int getNextReadyStage() const { return nextReadyStage; }
  // updateStageState, updateKeyState, updateTile.
  void updateState();
  // After a gate was opened: the fogs of open gates slide away, the view scrolls 500 points, the
  // buttons refresh and the avatar walks.
  void onOpenKey();
  // After the game mode changed: the buttons, the avatar and the view follow the new mode.
  void onChangeGameMode();

  // The gating of the stage buttons and the key buttons' state and finger.
  void updateStageState();
  // The key buttons' rings; an open gate's button is disabled.
  void updateKeyState();
  // The avatar walks to the first stage not cleared, then the pending ready popup opens.
  void updateTile();
  // The avatar stands on its stage at once.
  void setTile();
  // The fogs of the gates that are closed get their pieces.
  void setFog();
  // Holds the three bands around the bottom of the screen at map height -offsetY.
  void setBG(float offsetY);
  // The fogs of open gates slide away and the view scrolls 500 points up the map in 2 s.
  void openNewStage();
  // The click, then the map scene opens the ready popup of the next ready stage.
  void onNextReadyStage();

  // Stage and key button handlers.
  void onStage(eng::Object* sender);
  void onKey(eng::Object* sender);

  // Building steps of the initialisation.
  void createObjs();
  void setObjs();
  void addObjs();

  // Ambient animations: each start does nothing while its animation runs, each stop nothing while
  // it does not.
  void actionWindmill();
  void stopWindmill();
  void actionGull();
  void stopGull();
  void actionWarterfall();
  void stopWarterfall();
  void actionSnow();
  void stopSnow();
  void actionLight();
  void stopLight();
  void actionOrange();
  void stopOrange();
  void actionBalloon();
  void stopBalloon();

  // The scroll callback: clamps the bottom, switches the ambient animations, culls the buttons,
  // keeps the offset and the bands.
  void scrollViewDidScroll(eng::ScrollView* view) override;
  void scrollViewDidZoom(eng::ScrollView* view) override;

  StageMenuItemSprite* getStageButton(int stage) const;
  KeyMenuItemSprite* getKeyButton(int gate) const;
  StageFog* getFog(int gate) const;
  StageTile* getTile() const { return tile; }
  eng::Sprite* getBand(int i) const { return bands[i]; }
  eng::Menu* getStageMenu() const { return stageMenu; }
  eng::Menu* getKeyMenu() const { return keyMenu; }
  eng::Sprite* getWindmill() const { return windmill; }
  eng::Sprite* getGull(int i) const { return gulls[i]; }
  eng::Sprite* getWaterfall() const { return waterfall; }
  eng::Sprite* getLight() const { return light; }
  eng::Sprite* getOrange() const { return orange; }
  eng::Sprite* getBalloon() const { return balloon; }
  eng::ParticleBatchNode* getSnowBatch() const { return snowBatch; }

 private:
  // Index of the first stage not cleared in the current mode, or 160 when all are.
  static int firstOpenStage();
  // Avatar position on stage index i.
  static eng::Vec2 tilePoint(int index);
  // The offset that puts stage index b's point at mid-height.
  static float centreOffset(int index);
  // The gulls back at their start places.
  void placeGulls();
  // The ambient animations on or off by the content offset's y.
  void switchAmbient(float y);
  // Buttons near the visible part of the map shown, the others hidden.
  void cull(float y);

  MapScene* parentScene;
  int nextReadyStage;
  eng::Node* mapContainer;
  eng::Sprite* bands[3];
  eng::Menu* stageMenu;
  eng::Menu* keyMenu;
  eng::Sprite* windmill;
  eng::Sprite* gulls[3];
  eng::Sprite* waterfall;
  eng::Sprite* light;
  eng::Sprite* orange;
  eng::Sprite* balloon;
  eng::ParticleSystem* snow;
  eng::ParticleBatchNode* snowBatch;
  eng::Ptr<eng::ObjectArray> fogs;
  StageTile* tile;
};
