/*
 * Shows a loading screen with a tip and a running pig while it fetches what the next screen needs,
 * then replaces itself with that screen. After a short delay the caches are emptied and the
 * target's textures, sheets or sounds are requested. Each finished load is counted, and the last
 * one starts a final wait that ends in the change of scene. Three flags let the loading, the wait
 * and the change happen once each. Loads may outlive the screen, so their callbacks reach it only
 * through a weak handle.
 */
#include "Scene/LoadingScene.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Battle/GameScene.h"
#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/JniAndroid.h"
#include "Scene/LoginScene.h"
#include "Scene/LogoScene.h"
#include "Scene/MapScene.h"
#include "Scene/StoryScene.h"
#include "Tutorial/TutorialScene.h"
#include "eng/actions/animate.h"
#include "eng/actions/animation.h"
#include "eng/actions/animation_cache.h"
#include "eng/actions/call_func.h"
#include "eng/actions/delay_time.h"
#include "eng/actions/repeat.h"
#include "eng/actions/rotate_actions.h"
#include "eng/actions/sequence.h"
#include "eng/audio.h"
#include "eng/bitmap_font_cache.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/font_cache.h"
#include "eng/log.h"
#include "eng/ptr.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/sprite_frame_cache.h"
#include "eng/text_label.h"
#include "eng/texture_cache.h"

namespace {

// The loading screen scene() made last; cleared only by that screen's destructor.
LoadingScene* s_current = nullptr;

// The textures a battle needs, in order of request; each with its sheet beside it.
const std::vector<std::string>& battleTextures() {
  static const std::vector<std::string> textures = {"effect/effect_0.png", "Game/monster_0.png", "Game/monster_1.png",
                                                    "Game/monster_2.png",  "Game/monster_3.png", "Game/monster_4.png",
                                                    "Game/monster_5.png",  "Game/monster_6.png", "Game/monster_7.png",
                                                    "Game/gameui_01.png",  "Game/gameui_02.png"};
  return textures;
}

// Needed by the map; sheetOf() derives the matching sheet of each page. The size of this list is
// also the number of loads to wait for.
const std::vector<std::string>& mapTextures() {
  static const std::vector<std::string> textures = {
      "Map/map_01.png",        "Map/map_02.png",        "Map/map_03.png",        "Map/map_ui_01.pvr.ccz",
      "Map/map_ui_02.pvr.ccz", "Map/map_ui_03.pvr.ccz", "Map/map_ui_04.pvr.ccz", "Map/map_ui_05.pvr.ccz",
      "Map/map_ui_06.pvr.ccz", "Map/map_effect_01.png", "Map/map_effect_02.png"};
  return textures;
}

// The sheet that belongs to a texture: its path with ".plist" for the extension; the ".pvr.ccz"
// pages are described by ".pv.plist" files.
std::string sheetOf(const std::string& texture) {
  // The double extension needs its own branch: "Map/map_ui_01.pvr.ccz" becomes
  // "Map/map_ui_01.pv.plist", whereas cutting at the last dot would leave ".pvr" in the name.
  // "Game/gameui_01.png" takes the plain way to "Game/gameui_01.plist".
  const std::string pvr = ".pvr.ccz";
  if (texture.size() > pvr.size() && texture.compare(texture.size() - pvr.size(), pvr.size(), pvr) == 0)
    return texture.substr(0, texture.size() - pvr.size()) + ".pv.plist";
  const std::size_t dot = texture.rfind('.');
  return texture.substr(0, dot) + ".plist";
}

// The sheet base + ".plist" with its page base + textureExtension; without that page (the
// placeholder story pages are PNG where the shipped art is JPEG) with the page its list names.
void addSheet(const std::string& base, const char* textureExtension) {
  eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
  const std::string page = base + textureExtension;
  if (eng::FileUtils::instance().isFileExist(page))
    frames.addSpriteFramesWithFile(base + ".plist", page);
  else
    frames.addSpriteFramesWithFile(base + ".plist");
}

// An engine scene holding root, taken out of any scene that still holds it.
eng::Scene* sceneHolding(eng::Node* root) {
  // Holds a reference across the removal, since the old parent's may be the only other one;
  // without it root could be gone before addChild().
  eng::Ptr<eng::Node> keep(root);
  if (root->parent()) root->removeFromParent(false);
  eng::Scene* scene = eng::Scene::create();
  scene->addChild(root);
  return scene;
}

}  // namespace

eng::Scene* LoadingScene::scene(int nextTarget, int nextOption, int nextValue) {
  eng::Scene* scene = eng::Scene::create();
  LoadingScene* layer = LoadingScene::create();
  if (!layer) return scene;
  s_current = layer;
  // The target is filled in after create(), so init() cannot depend on it. It is first read in
  // NextSceneLoad(), which runs only after the start delay.
  layer->next = nextTarget;
  layer->option = nextOption;
  layer->value = nextValue;
  // Until the story flag is set, a request for the map, say, leads to the story instead; only the
  // login target is exempt. The option and value stay stored, but GoNextScene() does not read them
  // for the story.
  if (!UserData::getInstance()->getisStory() && nextTarget != kTargetLogin) {
    eng::log("sdfsafasdfdf");
    layer->next = kTargetStory;
  }
  scene->addChild(layer);
  // Replaces the random tip chosen in createObject(), which draws from strings 1 to 5 and so never
  // shows string 0 itself.
  if (nextOption == kOptionRestoredTip) layer->tipLabel->setText(DataGameSetup::sharedDataGameSetup()->getString(0));
  return scene;
}

LoadingScene* LoadingScene::create() { return eng::createObject<LoadingScene>(); }

LoadingScene* LoadingScene::current() { return s_current; }

// self is a shared handle to this screen and the only lasting owner of it; callbacks hold weak
// copies and can tell from them whether the screen still exists.
LoadingScene::LoadingScene()
    : tipLabel(nullptr),
      total(0),
      loaded(0),
      next(0),
      option(0),
      value(0),
      pig(nullptr),
      loadsStarted(false),
      waitStarted(false),
      handedOver(false),
      self(std::make_shared<LoadingScene*>(this)) {}

LoadingScene::~LoadingScene() {
  // From here on a late texture callback finds its handle expired and leaves the screen alone.
  self.reset();
  unscheduleUpdate();
  removeAllChildren(true);
  // A screen dropped unseen for a newer one leaves the sheet to the newer screen's pig.
  if (s_current && s_current != this) return;
  eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(std::string(kSheet) + ".plist");
  s_current = nullptr;
}

void LoadingScene::update(float) {}

bool LoadingScene::init() {
  if (!eng::ColorLayer::init(eng::Color4B(0, 0, 0, 255))) return false;
  // The sheet has to be in the cache before createObject(), which makes its sprites by frame name.
  addSheet(kSheet, ".png");
  createObject();
  actionPig();
  UserData::getInstance()->setTest();
  scheduleUpdate();
  loaded = 0;
  // A starting value only; requestLoads() sets the real count for each target it knows.
  total = 11;
  JniAndroid::sharedJniAndroid()->ShowAdMob(false);
  return true;
}

void LoadingScene::reciveGameServer(ManagerGameServer*, int, bool) {}

void LoadingScene::createObject() {
  const eng::Size visible = eng::Director::instance().visibleSize();
  const float w = visible.width;
  const float h = visible.height;

  eng::Sprite* poster = eng::Sprite::createWithSpriteFrameName("game_poster_001.png");
  poster->setPosition(w / 2, h / 2);
  poster->setScaleX(1.1f);
  poster->setScaleY(1.2f);
  addChild(poster);

  eng::Sprite* tipBox = eng::Sprite::createWithSpriteFrameName("ui_tip_box.png");
  const float boxHeight = tipBox->contentSize().height;
  // Half the box height below the top edge, so the box sits flush with the top of the visible
  // area.
  tipBox->setPosition(w / 2, h - boxHeight / 2);
  addChild(tipBox);

  // The remainder is 0 to 4, so the tip is string 1 to 5: a draw of 12 gives 2 and thus string 3.
  const int tip = 1 + static_cast<int>(::lrand48() % 5);
  tipLabel = eng::TextLabel::create(DataGameSetup::sharedDataGameSetup()->getString(tip), "font.ttf", 30,
                                    eng::Size(383, 300), eng::TextHAlignment::Center, eng::TextVAlignment::Top);
  tipLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
  tipLabel->setPosition(w / 2, h - 120 - boxHeight / 2);
  addChild(tipLabel);

  eng::TextLabel* loadingLabel = eng::TextLabel::create("now loading...", "font.ttf", 35, eng::Size(383, 50),
                                                        eng::TextHAlignment::Center, eng::TextVAlignment::Top);
  loadingLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
  loadingLabel->setPosition(w / 2, 67);
  addChild(loadingLabel);

  eng::Sprite* spinner = eng::Sprite::createWithSpriteFrameName("loading.png");
  spinner->setPosition(w / 2, h / 2 - 100);
  spinner->setScale(0.5f);
  // One full turn a second without end; the spinner shows activity, not progress.
  spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0f, 360)));
  addChild(spinner);

  pig = eng::Sprite::createWithSpriteFrameName("loading_pig_001.png");
  const eng::Size pigSize = pig->contentSize();
  pig->setPosition(w / 2 + 220 + pigSize.width / 2, 67 + pigSize.height / 2);
  pig->setVisible(true);
  addChild(pig);
}

void LoadingScene::actionPig() {
  std::vector<std::string> frames;
  for (int i = 1; i <= 4; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "loading_pig_%03d.png", i);
    frames.push_back(name);
  }
  // The four frames share kPigSeconds evenly. Without restoring the original frame, the repeated
  // passes follow each other directly.
  eng::Animation* run = eng::Animation::create(frames, kPigSeconds / 4, 1);
  run->setRestoreOriginalFrame(false);
  pig->runAction(eng::RepeatForever::create(eng::Animate::create(run)));
  // NextSceneLoad() empties caches and reads sheets right in the call, so the delay gives the
  // screen a chance to be drawn first. The action runs on this layer, the same object the callback
  // points to.
  runAction(
      eng::Sequence::create(eng::DelayTime::create(kStartDelay), eng::CallFunc::create([this] { NextSceneLoad(); })));
}

void LoadingScene::NextSceneLoad() {
  // A second call would request the textures again and spoil the count.
  if (loadsStarted) return;
  loadsStarted = true;
  // What the previous screen left unused is dropped before the new requests, so that old and new
  // art need not be in memory together.
  eng::TextureCache::instance().removeUnusedTextures();
  eng::SpriteFrameCache::instance().removeUnusedSpriteFrames();
  eng::AnimationCache::instance().removeAll();
  // The file utilities keep the run's folders: only their cached look-ups go.
  eng::FileUtils::instance().purgeCachedEntries();
  eng::BitmapFontCache::instance().removeUnusedFonts();
  eng::FontCache::instance().removeUnusedFaces();
  // The pig's animation names its frames; they stay while the screen runs.
  addSheet(kSheet, ".png");
  UserData::getInstance()->getWallLevel(0);
  requestLoads();
  DataGameSetup::sharedDataGameSetup()->initData();
}

void LoadingScene::requestLoads() {
  eng::Audio& audio = eng::Audio::instance();
  switch (next) {
    case kTargetLogo:
      // Nothing is loaded in the background here, so the counter is driven by hand: one
      // AsyncLoading() call makes loaded 1, which is not below 0, and the wait begins. The story
      // and login targets work the same way.
      total = 0;
      loaded = 0;
      addSheet("Logo/logo", ".png");
      audio.preloadEffect(LogoScene::kLogoSound);
      AsyncLoading();
      break;
    case kTargetMap:
      // The total is set before the first request. If a callback came while it was still too low,
      // the wait would start with loads outstanding.
      total = static_cast<int>(mapTextures().size());
      loaded = 0;
      for (const std::string& texture : mapTextures()) loadAsync(texture, sheetOf(texture));
      break;
    case kTargetBattle:
    case kTargetTutorial: {
      // A copy, because the tutorial puts its stage picture in front and the shared list must stay
      // as it is. A battle waits for 11 textures, the tutorial for 12.
      std::vector<std::string> textures = battleTextures();
      if (next == kTargetTutorial) textures.insert(textures.begin(), "Game/play_stage_01.png");
      total = static_cast<int>(textures.size());
      loaded = 0;
      for (const std::string& texture : textures) loadAsync(texture, sheetOf(texture));
      addSheet("Game/gameui_02", ".png");
      break;
    }
    case kTargetStory:
      total = 0;
      loaded = 0;
      audio.preloadMusic(StoryScene::kMusic);
      audio.preloadEffect(StoryScene::kPageSound);
      addSheet("story/story_0", ".jpg");
      addSheet("story/story_1", ".jpg");
      addSheet("story/story_2", ".png");
      AsyncLoading();
      break;
    case kTargetLogin:
      total = 0;
      loaded = 0;
      addSheet("login", ".png");
      AsyncLoading();
      break;
    default:
      eng::log("LoadingScene::NextSceneLoad unknown target %d", next);
      break;
  }
}

void LoadingScene::loadAsync(const std::string& texture, const std::string& sheet) {
  // The callback takes copies of the weak handle and both paths, as it can run long after this
  // call has returned. If the screen has gone by then, the sheet is still added to the cache and
  // only the counting is skipped.
  std::weak_ptr<LoadingScene*> screen = self;
  eng::TextureCache::instance().addImageAsync(texture, [screen, texture, sheet](eng::Texture* loadedTexture) {
    if (!loadedTexture)
      eng::log("LoadingScene: texture \"%s\" did not load; sheet \"%s\" skipped", texture.c_str(), sheet.c_str());
    else
      eng::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet, loadedTexture);
    // A failed load still counts: the screen goes on without that sheet.
    if (std::shared_ptr<LoadingScene*> alive = screen.lock()) (*alive)->AsyncLoading();
  });
}

void LoadingScene::AsyncLoading() {
  ++loaded;
  // With 11 map textures the first ten calls return here and the eleventh goes on. The flag stops
  // any further call from starting a second wait.
  if (loaded < total || waitStarted) return;
  waitStarted = true;
  DataGameSetup::sharedDataGameSetup()->initData();
  runAction(
      eng::Sequence::create(eng::DelayTime::create(kWaitSeconds), eng::CallFunc::create([this] { GoNextScene(); })));
}

void LoadingScene::GoNextScene() {
  // The scene may be replaced only once, even if this is called again during the fade.
  if (handedOver) return;
  handedOver = true;
  eng::Scene* target = nullptr;
  switch (next) {
    case kTargetLogo:
      target = LogoScene::scene();
      break;
    case kTargetMap: {
      // Map, battle and tutorial are layers obtained from their own classes and may still sit in
      // an earlier scene, so sceneHolding() moves them into a new one. Logo, story and login
      // deliver a complete scene.
      MapScene* map = MapScene::getInstance();
      target = sceneHolding(map);
      // The option is applied before the scene is shown, so the map already has its popup,
      // tutorial or stage when the fade begins. value matters only for the ready stage; -1 is
      // passed when none is wanted.
      switch (option) {
        case kOptionMapNoReady:
          map->setReadyScene(-1);
          break;
        case kOptionMapReadyStage:
          map->setReadyScene(value);
          break;
        case kOptionMapTutorial:
        case kOptionMapTutorialAfterStory:
          map->onTutorial();
          break;
        case kOptionMapTutorialSecondHalf:
          map->onTutorial2();
          break;
        case kOptionMapHeartPopup:
          map->showHeartPopup();
          break;
        case kOptionMapInfinityPopup:
          map->showInfinityPopup();
          break;
        case kOptionMapEventPopup:
          map->showEventPopup();
          break;
        default:
          break;
      }
      break;
    }
    case kTargetBattle: {
      GameScene* game = GameScene::sharedScene();
      target = sceneHolding(game);
      // Any other option leaves the battle as sharedScene() returned it.
      if (option == kOptionStageBattle)
        game->restartGame();
      else if (option == kOptionInfinityBattle)
        game->setInfiniteMode();
      break;
    }
    case kTargetTutorial:
      target = sceneHolding(TutorialScene::sharedScene());
      break;
    case kTargetStory:
      target = StoryScene::scene();
      break;
    case kTargetLogin:
      target = LoginScene::scene();
      break;
    default:
      eng::log("LoadingScene::GoNextScene unknown target %d", next);
      // Leaves before replaceScene(), which would otherwise get a null target.
      return;
  }
  eng::Director::instance().replaceScene(eng::FadeTransition::create(kFadeSeconds, target));
}
