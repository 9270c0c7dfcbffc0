/*
 * Runs two things side by side: a request for the server's version and a chain of timed logo
 * animations, each started by the end of the one before. They meet in nextScene(), which reads
 * needUpdate as it stands at that moment and either leaves through the loading scene or puts up
 * the update prompt. The prompt's answer clears needUpdate and enters nextScene() a second time.
 * The sheets and the sound loaded at the start are given back once, when the screen leaves the
 * stage or, failing that, when it dies.
 */
#include "Scene/LogoScene.h"

#include <cstring>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/GameServerSettings.h"
#include "Network/JniAndroid.h"
#include "Scene/LoadingScene.h"
#include "UI/WarningPopup.h"
#include "eng/actions/call_func.h"
#include "eng/actions/delay_time.h"
#include "eng/actions/move_actions.h"
#include "eng/actions/scale_actions.h"
#include "eng/actions/sequence.h"
#include "eng/audio.h"
#include "eng/director.h"
#include "eng/http/http_client.h"
#include "eng/http/http_request.h"
#include "eng/http/http_response.h"
#include "eng/object.h"
#include "eng/ptr.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/sprite_frame_cache.h"

namespace {

// Sheets of the logo screen: the logos and the log-in scene's sheet, which holds the dialog.
constexpr const char* kSheets[] = {"Logo/logo", "login"};

}  // namespace

eng::Scene* LogoScene::scene() {
  eng::Scene* scene = eng::Scene::create();
  scene->setTag(kSceneTag);
  if (LogoScene* layer = LogoScene::create()) scene->addChild(layer);
  return scene;
}

LogoScene* LogoScene::create() { return eng::createObject<LogoScene>(); }

LogoScene::LogoScene()
    : updatePopup(nullptr),
      needUpdate(false),
      sheetsReleased(false),
      brandImage(nullptr),
      logo1Back(nullptr),
      logo1Front(nullptr),
      logo2Back(nullptr),
      logo2Front(nullptr),
      logo3Back(nullptr),
      logo3Front(nullptr),
      logo4Back(nullptr),
      logo4Front(nullptr) {}

LogoScene::~LogoScene() {
  releaseSheets();
  unscheduleUpdate();
  removeAllChildren(true);
}

void LogoScene::onExit() {
  BaseScene::onExit();
  // A version reply that comes late keeps this screen alive past the loading scene, which loads
  // the "login" sheet again for the log-in scene: the frames must go now, not when it dies.
  releaseSheets();
}

void LogoScene::releaseSheets() {
  // The destructor calls this again after onExit(). By then the log-in scene may have loaded the
  // "login" sheet anew, and a second removal would take away frames it is using.
  if (sheetsReleased) return;
  sheetsReleased = true;
  eng::Audio::instance().unloadEffect(kLogoSound);
  eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
  for (const char* sheet : kSheets) frames.removeSpriteFramesFromFile(std::string(sheet) + ".plist");
}

void LogoScene::update(float) {}

bool LogoScene::init() {
  if (!BaseScene::init()) return false;
  setColor(eng::Color3B(255, 255, 255));
  setOpacity(255);
  setTag(kLayerTag);

  // The sheets must be in the cache before createObject(), which looks up its sprites by frame
  // name and also makes the dialog from the "login" sheet.
  eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
  for (const char* sheet : kSheets)
    frames.addSpriteFramesWithFile(std::string(sheet) + ".plist", std::string(sheet) + ".png");

  eng::Audio& audio = eng::Audio::instance();
  audio.preloadEffect(kLogoSound);
  // Silence comes before createObject() starts the chain; the other way round, stopAllEffects()
  // could cut off the logo sound.
  audio.stopMusic();
  audio.stopAllEffects();

  // Reset before the request goes out, so that the reply is the last to write it.
  needUpdate = false;
  VersionCheck(0.1f);
  scheduleUpdate();
  createObject();
  JniAndroid::sharedJniAndroid()->ShowAdMob(false);
  return true;
}

// A reply that arrives after the hand-over only sets a flag that nextScene() has already read, so
// it no longer changes where the game goes.
void LogoScene::VersionCheck(float) {
  eng::HttpRequest* request = eng::HttpRequest::create();
  request->setMethod(eng::HttpMethod::Get);
  request->setUrl(GameServerSettings::serverAddress() + kVersionPath);
  // The request holds the screen until its reply has been handed over.
  eng::Ptr<LogoScene> keep(this);
  request->setCallback(
      [keep](eng::HttpClient* client, eng::HttpResponse* response) { keep->requestVersionCheck(client, response); });
  eng::HttpClient::instance().send(request);
}

// The texts are tested for equality, not for which is newer: if the game's own version is "1.2", a
// body of "1.2" gives false, while both "1.3" and "1.1" give true.
void LogoScene::requestVersionCheck(eng::HttpClient*, eng::HttpResponse* response) {
  if (response && response->body().size() >= 2) {
    // Compared as zero-terminated texts: the body up to its first NUL byte, if any.
    needUpdate = std::strcmp(response->body().c_str(), UserData::getInstance()->gameVersion.c_str()) != 0;
  } else {
    // A missing or too short reply counts as up to date, so a server that cannot be reached does
    // not hold the player here.
    needUpdate = false;
  }
}

void LogoScene::createObject() {
  const eng::Size visible = eng::Director::instance().visibleSize();
  const eng::Vec2 centre(visible.width / 2, visible.height / 2);

  brandImage = eng::Sprite::createWithSpriteFrameName("KakaoGame_BI.png");
  // 3.5 / 6.7 is about 0.52, a little above the middle: on a height of 800 the image sits at about
  // 418.
  brandImage->setPosition(eng::Vec2(visible.width / 2, visible.height * 3.5f / 6.7f));
  brandImage->setVisible(false);
  addChild(brandImage);

  // Makes a hidden sprite at the centre without adding it; the loop below adds all eight in the
  // order that stacks them.
  auto logo = [&](const char* frame) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(centre);
    sprite->setVisible(false);
    return sprite;
  };
  logo1Back = logo("Logo_001_b.png");
  logo1Front = logo("Logo_001_f.png");
  logo2Back = logo("Logo_002_b.png");
  logo2Front = logo("Logo_002_f.png");
  logo3Back = logo("Logo_003_b.png");
  logo3Front = logo("Logo_003_f.png");
  logo4Back = logo("Logo_004_b.png");
  logo4Front = logo("Logo_004_f.png");
  // Later logos lie under the earlier ones: each one uncovers the next as it leaves.
  for (eng::Sprite* sprite :
       {logo4Back, logo4Front, logo3Back, logo3Front, logo2Back, logo2Front, logo1Back, logo1Front})
    addChild(sprite);

  // Started only after the logo sprites exist, because the steps of the chain use them without a
  // null test.
  actionKakao();
  UserData::getInstance()->getWallLevel(0);

  updatePopup = WarningPopup::create();
  if (updatePopup) {
    updatePopup->setDelegate(this);
    updatePopup->setVisible(false);
    addChild(updatePopup, 1);
  }
}

// This flips the state instead of setting it, so it relies on both sprites being hidden beforehand
// and on one call per logo; a second call would hide them again.
void LogoScene::toggle(eng::Sprite* back, eng::Sprite* front) {
  back->setVisible(!back->isVisible());
  front->setVisible(!front->isVisible());
}

// The steps last 0.5, 0.5, 1.0 and 1.0 s, so nextScene() is reached about 3 s after this. A
// version reply slower than that counts as no update.
void LogoScene::actionKakao() {
  runAction(eng::Sequence::create(eng::DelayTime::create(0), eng::CallFunc::create([this] { actionLogo1(); })));
}

void LogoScene::actionLogo1() {
  if (UserData::getInstance()->getisSoundEffect())
    lastEffectId = eng::Audio::instance().playEffect(kLogoSound, false, 1.0f, 0.0f, 1.0f);
  brandImage->setVisible(false);
  setColor(eng::Color3B(255, 255, 255));
  setOpacity(255);
  toggle(logo1Back, logo1Front);
  // The closure holds this without a reference, which relies on the sprite being a child of this
  // layer. The same goes for the later steps.
  logo1Front->runAction(
      eng::Sequence::create(eng::ScaleTo::create(0.5f, 0.0f), eng::CallFunc::create([this] { actionLogo2(); })));
}

void LogoScene::actionLogo2() {
  toggle(logo2Back, logo2Front);
  // The move is relative and one full width long: a front 300 wide centred at x = 240 ends at x =
  // 540, clear of the place it covered.
  logo2Front->runAction(eng::Sequence::create(eng::MoveBy::create(0.5f, eng::Vec2(logo2Front->contentSize().width, 0)),
                                              eng::CallFunc::create([this] { actionLogo3(); })));
}

void LogoScene::actionLogo3() {
  toggle(logo3Back, logo3Front);
  logo3Front->runAction(eng::Sequence::create(eng::MoveBy::create(1.0f, eng::Vec2(logo3Front->contentSize().width, 0)),
                                              eng::CallFunc::create([this] { actionLogo4(); })));
}

void LogoScene::actionLogo4() {
  toggle(logo4Back, logo4Front);
  // The vertical offset is negative because y grows upwards: a front 200 high centred at y = 400
  // ends at y = 200.
  logo4Front->runAction(
      eng::Sequence::create(eng::MoveBy::create(1.0f, eng::Vec2(0, -logo4Front->contentSize().height)),
                            eng::CallFuncN::create([this](eng::Node* node) { nextScene(node); })));
}

// Called at the end of the chain and again after the prompt is answered. While needUpdate is set
// it only shows the prompt and returns, so the screen stays until onPopupNextAction() is called.
void LogoScene::nextScene(eng::Node*) {
  if (!needUpdate) {
    const int target = UserData::getInstance()->getisAppLogin() ? LoadingScene::kTargetMap : LoadingScene::kTargetLogin;
    eng::Director::instance().replaceScene(LoadingScene::scene(target, 0, 0));
    return;
  }
  if (!updatePopup) return;
  updatePopup->setText(DataGameSetup::sharedDataGameSetup()->getString(kUpdateTextString).c_str());
  updatePopup->setOkButton(true);
  updatePopup->setShow(true, true);
  updatePopup->setVersionCheck();
}

void LogoScene::onPopupNextAction(LayerPopup*, int action) {
  if (action == 1) JniAndroid::sharedJniAndroid()->onUpdateShow();
  if (action != 0 && action != 1) return;
  // Must be cleared before nextScene(), which would otherwise put up the same prompt again. With
  // answer 1 the update page is opened first, then the game goes on just as with answer 0.
  needUpdate = false;
  nextScene(nullptr);
}
