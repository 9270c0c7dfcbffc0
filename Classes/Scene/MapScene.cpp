/*
 * Holds the world map of the current visit and passes requests on to its two layers, the scrolling
 * map and the interface, which do the actual work. Tutorials are laid over them as further
 * children, and one network popup, made on first use, reports on backup and restore. A single
 * static pointer makes the map reachable from elsewhere; it is set before the map is built and
 * cleared when the map dies. Either layer may be missing, so calls to it are skipped when its
 * pointer is null.
 */
#include "Scene/MapScene.h"

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/JniAndroid.h"
#include "Popup/NetworkPopup.h"
#include "Scene/LoadingScene.h"
#include "Scene/MapScrollLayer.h"
#include "Scene/MapUiLayer.h"
#include "Tutorial/PlantTutorialLayer.h"
#include "Tutorial/StageTutorialLayer.h"
#include "eng/actions/call_func.h"
#include "eng/actions/delay_time.h"
#include "eng/actions/sequence.h"
#include "eng/audio.h"
#include "eng/director.h"
#include "eng/log.h"

namespace {
// Cleared by the destructor, so the next visit builds a new map.
MapScene* s_mapScene = nullptr;
}  // namespace

MapScene* MapScene::getInstance() {
  if (!s_mapScene) {
    auto* map = new MapScene();
    // Set before init(), so that a call to getInstance() made while the map is being built gets
    // this map instead of starting a second one.
    s_mapScene = map;
    // Kept even when its build fails: the caller shows what there is.
    if (!map->init()) eng::log("MapScene: the map could not be built");
    // The caller must put the map into a scene soon: if nobody has retained it when the
    // autorelease takes effect, it is destroyed and the pointer is null again.
    map->autorelease();
  }
  return s_mapScene;
}

// Unlike getInstance(), this never builds a map, so callers must expect null between visits.
MapScene* MapScene::existingInstance() { return s_mapScene; }

MapScene::MapScene() : scrollLayer(nullptr), uiLayer(nullptr), networkPopup(nullptr), lastBackup_() {}

MapScene::~MapScene() {
  MapUiLayer::Delete();
  // Emptied while it is still a child of the map; after the next line the pointer may no longer be
  // valid.
  if (scrollLayer) scrollLayer->removeAllChildren(true);
  removeAllChildren(true);
  JniAndroid::sharedJniAndroid()->ShowAdMob(false);
  if (s_mapScene == this) s_mapScene = nullptr;
}

bool MapScene::init() {
  if (!BaseScene::init()) return false;
  JniAndroid::sharedJniAndroid()->ShowAdMob(true);
  UserData* user = UserData::getInstance();
  user->getWallLevel(0);
  setColor(eng::Color3B(255, 255, 255));
  setOpacity(255);
  setTag(kTag);
  createObject();
  initObject();
  // The layers are told their parent scene before addObject() attaches them, so they already know
  // it when they join the map.
  setObject();
  addObject();
  networkPopup = nullptr;
  runAction(eng::Sequence::create({eng::CallFunc::create([this] { requestHeart(); })}));
  eng::Audio& audio = eng::Audio::instance();
  audio.stopMusic();
  audio.stopAllEffects();
  // The play state is asked after the stop above: a track still reported as playing keeps kMusic
  // from starting. The last argument makes the music loop.
  if (user->getisSettingBackgroundSound() && !audio.isMusicPlaying()) audio.playMusic(kMusic, true);
  scheduleUpdate();
  return true;
}

void MapScene::createObject() {
  scrollLayer = MapScrollLayer::create();
  uiLayer = MapUiLayer::sharedMapUiLayer();
}

void MapScene::setObject() {
  if (scrollLayer) scrollLayer->setParentScene(this);
  if (uiLayer) uiLayer->setParentScene(this);
}

void MapScene::addObject() {
  if (scrollLayer) addChild(scrollLayer, kZScroll);
  if (uiLayer) {
    // A layer made while no map was up belongs to no scene yet; one that belongs to another is
    // moved here.
    if (uiLayer->parent() && uiLayer->parent() != this) uiLayer->removeFromParent(false);
    // Tested afresh, because the line above may just have detached the layer. One that already
    // belongs to this map is not added twice.
    if (!uiLayer->parent()) addChild(uiLayer, kZInterface);
  }
}

void MapScene::startChallenge() {
  eng::Director::instance().replaceScene(
      LoadingScene::scene(LoadingScene::kTargetBattle, LoadingScene::kOptionInfinityBattle, 0));
}

void MapScene::onChangeGameMode() {
  if (!scrollLayer) return;
  // Overwrites a stage left by setReadyScene(), so that it does not carry over into the other
  // mode.
  scrollLayer->setNextReadyStage(-1);
  scrollLayer->onChangeGameMode();
}

void MapScene::onGameReady(int stage) {
  if (uiLayer) uiLayer->onGameReady(stage);
}

void MapScene::onKey(int gate) {
  if (uiLayer) uiLayer->onKey(gate);
}

void MapScene::showMissionComplete() {
  if (uiLayer) uiLayer->showMissionComplete();
}

void MapScene::updateKeyStage() {
  eng::log("MapScene::updateKeyStage");
  if (scrollLayer) scrollLayer->onOpenKey();
}

void MapScene::setReadyScene(int stage) {
  if (!scrollLayer) return;
  // Stored first, so that updateState() runs with the new stage in place.
  scrollLayer->setNextReadyStage(stage);
  scrollLayer->updateState();
}

void MapScene::showHeartPopup() {
  if (uiLayer) uiLayer->showHeartPopup();
}

void MapScene::showInfinityPopup() {
  if (uiLayer) uiLayer->showInfinityPopup();
}

void MapScene::showEventPopup() {
  if (uiLayer) uiLayer->showEventPopup();
}

void MapScene::onTutorial() {
  eng::log("MapScene::onTutorial");
  StageTutorialLayer* stageTutorial = StageTutorialLayer::create();
  if (!stageTutorial) return;
  stageTutorial->onStart();
  addChild(stageTutorial, kZTutorial);
}

void MapScene::onTutorial2() {
  StageTutorialLayer* stageTutorial = StageTutorialLayer::create();
  if (!stageTutorial) return;
  stageTutorial->onStart2();
  addChild(stageTutorial, kZTutorial);
}

// getPlantTutorial() looks at the children, so an overlay counts as running for as long as it
// stays attached to the map.
void MapScene::onTutorialPlant() {
  // A second farm button tap while the tutorial runs starts no second one.
  if (getPlantTutorial()) return;
  PlantTutorialLayer* plantTutorial = PlantTutorialLayer::create();
  if (!plantTutorial) return;
  plantTutorial->onStart();
  addChild(plantTutorial, kZTutorial);
}

namespace {
// The last child of type T (overlays at one z follow in the order they were added).
template <class T>
T* lastChildOf(const eng::Node* node) {
  // Walks the direct children from the back: with the map, the interface, tutorial A and tutorial
  // B, in that order and both of type T, it returns B. Null means there is no such child.
  const auto& kids = node->children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (auto* found = dynamic_cast<T*>(*it)) return found;
  return nullptr;
}
}  // namespace

StageTutorialLayer* MapScene::getStageTutorial() const { return lastChildOf<StageTutorialLayer>(this); }

PlantTutorialLayer* MapScene::getPlantTutorial() const { return lastChildOf<PlantTutorialLayer>(this); }

void MapScene::onTutorialPlantEnd() {
  if (uiLayer) uiLayer->onPlantTutorialEnd();
}

// Backup and restore share this one popup. After a failed attempt the pointer stays null, so the
// next call tries again. The popup must stay a child of the map, since the pointer is reused
// without a check that it is still attached.
NetworkPopup* MapScene::networkPopupMade() {
  if (!networkPopup) {
    networkPopup = NetworkPopup::create();
    if (networkPopup) addChild(networkPopup, kZNetwork);
  }
  return networkPopup;
}

// The popup goes up first and the request follows after kBackupDelay seconds. The backup is
// requested even when no popup could be made.
void MapScene::onBackup() {
  if (NetworkPopup* popup = networkPopupMade()) popup->setShow(true);
  runAction(
      eng::Sequence::create(eng::DelayTime::create(kBackupDelay), eng::CallFunc::create([this] { BackupStart(); })));
}

void MapScene::BackupStart() { JniAndroid::sharedJniAndroid()->requestBackupData(); }

void MapScene::onEndBackup(bool ok) {
  // The result is kept and logged before the popup is asked for, so it is recorded even when
  // nothing can be shown.
  lastBackup_ = ok;
  eng::log("MapScene: backup %s", ok ? "done" : "failed");
  if (NetworkPopup* popup = networkPopupMade())
    popup->setPopup(
        DataGameSetup::sharedDataGameSetup()->getString(ok ? kBackupDoneString : kNetworkFailString).c_str());
}

void MapScene::onRestore(bool ok) {
  NetworkPopup* popup = networkPopupMade();
  if (!popup) return;
  // Success shows the popup just as onBackup() does, with no text set here; failure shows the same
  // message as a failed backup.
  if (ok)
    popup->setShow(true);
  else
    popup->setPopup(DataGameSetup::sharedDataGameSetup()->getString(kNetworkFailString).c_str());
}
