// The stops of a new player's road: nothing stored before the launch, so the story and every
// tutorial come in the order a first run shows them. The tutorials are played by what their
// overlays show, as a person follows them.
#include <memory>
#include <string>

#include "Classes/Tutorial/tutorial_player.h"
#include "Data/UserData.h"
#include "Popup/PlantPopup.h"
#include "Scene/MapScene.h"
#include "Scene/MapUiLayer.h"
#include "Scene/StoryScene.h"
#include "Tutorial/GameTutorialLayer.h"
#include "Tutorial/PlantTutorialLayer.h"
#include "Tutorial/StageTutorialLayer.h"
#include "Tutorial/TutorialScene.h"
#include "eng/menu.h"
#include "eng/testkit/node_search.h"
#include "road.h"

namespace tw::road {

namespace {

TutorialPlayer playerOf(RoadDriver& d) {
  return TutorialPlayer(d.environment(), [&d] { d.step(); });
}

// The story's next button once it can be tapped.
eng::Node* storyNext(RoadDriver& d) {
  StoryScene* story = d.shown<StoryScene>();
  eng::Menu* menu = story ? story->getMenu() : nullptr;
  if (!menu || !menu->isVisible() || !menu->isEnabled()) return nullptr;
  eng::Node* next = eng::testkit::findSpriteByFrameName(story, "button_story_nxt_001.png");
  return RoadDriver::showing(next) ? next : nullptr;
}

// The overlay of type T on the running map, or null.
template <class T>
T* mapOverlay(RoadDriver& d) {
  MapScene* scene = d.shown<MapScene>();
  if (!scene) return nullptr;
  for (eng::Node* child : scene->children())
    if (auto* overlay = dynamic_cast<T*>(child)) return overlay;
  return nullptr;
}

// The next button of the stage tutorial at `step`, once it shows.
eng::Node* stageTutorialAt(RoadDriver& d, int step) {
  StageTutorialLayer* overlay = mapOverlay<StageTutorialLayer>(d);
  if (!overlay || overlay->getStep() != step || !TutorialPlayer::nextShown(overlay)) return nullptr;
  return overlay->getNextButton();
}

// The battle tutorial's overlay at `step`, once its caption or finger is up.
eng::Node* battleTutorialAt(RoadDriver& d, int step) {
  TutorialScene* game = d.shown<TutorialScene>();
  GameTutorialLayer* overlay = game ? game->getTutorialLayer() : nullptr;
  if (!overlay || overlay->getTutorialNumber() != step) return nullptr;
  return TutorialPlayer::nextShown(overlay) || TutorialPlayer::fingerShown(overlay) ? overlay : nullptr;
}

PlantPopup* farm() {
  MapUiLayer* ui = MapUiLayer::existingInstance();
  return ui ? ui->getPlantPopup() : nullptr;
}

// The farm, shown with no tutorial over it.
eng::Node* farmWithoutTutorial(RoadDriver& d) {
  PlantPopup* popup = farm();
  if (!popup || !popup->isShown() || popup->isTutorial() || mapOverlay<PlantTutorialLayer>(d)) return nullptr;
  return popup;
}

// The map after its tutorials: stage 2 open and no overlay up.
eng::Node* mapWithoutTutorial(RoadDriver& d) {
  if (mapOverlay<StageTutorialLayer>(d) || mapOverlay<PlantTutorialLayer>(d)) return nullptr;
  return openStage(d, 2, 2);
}

}  // namespace

std::vector<RoadStop> newPlayerRoad() {
  std::vector<RoadStop> road;
  addLaunch(road);
  logInAsGuest(road, "as a new guest");
  // The loading screen shows the story in place of the map while it has never been seen.
  road.push_back({"story", nullptr, sceneIs<StoryScene>(), storyNext, 10});
  road.push_back({"map's stage tutorial",
                  [](RoadDriver& d) {
                    // Every page, by its next button.
                    while (d.stepUntil([&] { return storyNext(d) || !d.shown<StoryScene>(); }, 5) && storyNext(d))
                      d.tap(storyNext(d));
                  },
                  sceneIs<MapScene>(), [](RoadDriver& d) { return stageTutorialAt(d, 0); }, 10});
  road.push_back({"battle tutorial",
                  [](RoadDriver& d) { playerOf(d).playStageTutorial(mapOverlay<StageTutorialLayer>(d)); },
                  sceneIs<TutorialScene>(), [](RoadDriver& d) { return battleTutorialAt(d, 0); }, 20});
  road.push_back({"battle tutorial's last step",
                  [](RoadDriver& d) {
                    TutorialPlayer player = playerOf(d);
                    TutorialPlayer::Play play;
                    TutorialScene* game = d.shown<TutorialScene>();
                    while (game && game->getTutorialLayer()->getTutorialNumber() < GameTutorialLayer::kLastStep)
                      if (!player.playBattleStep(game, play)) break;
                  },
                  sceneIs<TutorialScene>(),
                  [](RoadDriver& d) { return battleTutorialAt(d, GameTutorialLayer::kLastStep); }, 5});
  road.push_back({"map tutorial's second half",
                  [](RoadDriver& d) {
                    TutorialPlayer::Play play;
                    if (TutorialScene* game = d.shown<TutorialScene>()) playerOf(d).playBattleStep(game, play);
                  },
                  sceneIs<MapScene>(), [](RoadDriver& d) { return stageTutorialAt(d, 4); }, 20});
  road.push_back({"map after the stage tutorial",
                  [](RoadDriver& d) { playerOf(d).playStageTutorial(mapOverlay<StageTutorialLayer>(d)); },
                  sceneIs<MapScene>(),
                  [](RoadDriver& d) -> eng::Node* {
                    if (mapOverlay<StageTutorialLayer>(d) || !UserData::getInstance()->getisTutorial()) return nullptr;
                    return openStage(d, 1, 1);
                  },
                  10});
  addStageOne(road);
  road.push_back({"farm tutorial",
                  [](RoadDriver& d) {
                    if (MapUiLayer* ui = MapUiLayer::existingInstance()) d.tap(ui->getPlantButton());
                  },
                  sceneIs<MapScene>(),
                  [](RoadDriver& d) -> eng::Node* {
                    PlantTutorialLayer* overlay = mapOverlay<PlantTutorialLayer>(d);
                    return overlay && TutorialPlayer::nextShown(overlay) ? overlay->getNextButton() : nullptr;
                  },
                  5});
  road.push_back({"farm after its tutorial",
                  [](RoadDriver& d) { playerOf(d).playFarmTutorial(mapOverlay<PlantTutorialLayer>(d)); },
                  sceneIs<MapScene>(),
                  [](RoadDriver& d) -> eng::Node* {
                    if (!UserData::getInstance()->getisTutorialPlant() || UserData::getInstance()->getitem1() < 1)
                      return nullptr;
                    return farmWithoutTutorial(d);
                  },
                  5});
  road.push_back({"map with the farm closed",
                  [](RoadDriver& d) {
                    if (PlantPopup* popup = farm())
                      d.tap(eng::testkit::findSpriteByFrameName(popup, "ui_button_close_001.png"));
                  },
                  sceneIs<MapScene>(),
                  [](RoadDriver& d) -> eng::Node* {
                    PlantPopup* popup = farm();
                    return popup && popup->isShown() ? nullptr : mapWithoutTutorial(d);
                  },
                  5});
  addRestart(road);
  logInAsGuest(road, "again");
  // No tutorial shows again: not on the map, not on the farm.
  road.push_back({"map without tutorials", nullptr, sceneIs<MapScene>(), mapWithoutTutorial, 10});
  road.push_back({"farm without its tutorial",
                  [](RoadDriver& d) {
                    if (MapUiLayer* ui = MapUiLayer::existingInstance()) d.tap(ui->getPlantButton());
                  },
                  sceneIs<MapScene>(), farmWithoutTutorial, 5});
  return road;
}

}  // namespace tw::road
