/*
 * Shows the title screen and waits for one of two ways out. A guest tap opens a dialog whose yes
 * comes back through the popup delegate, while a Facebook tap either leaves at once or asks the
 * host for a log-in. The outcome of that log-in is seen only as a flag in UserData, which the
 * per-frame step polls. Both ways end in goToMap(), which replaces the running scene by the
 * loading scene.
 */
#include "Scene/LoginScene.h"

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/JniAndroid.h"
#include "Scene/LoadingScene.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "UI/WarningPopup.h"
#include "eng/actions/repeat.h"
#include "eng/actions/rotate_actions.h"
#include "eng/audio.h"
#include "eng/director.h"
#include "eng/menu.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

eng::Sprite* frame(const char* name) { return eng::Sprite::createWithSpriteFrameName(name); }

// Places node so that its lower-left corner lands on corner (its anchor is at its centre).
void placeCorner(eng::Node* node, eng::Vec2 corner) {
  // Half the size is added because a position names the centre: a 100 x 50 picture put at corner
  // (66, 10) gets the position (116, 35).
  const eng::Size s = node->contentSize();
  node->setPosition(corner + eng::Vec2(s.width / 2, s.height / 2));
}

}  // namespace

// When the layer cannot be made, the caller still gets the tagged scene, just without a child.
eng::Scene* LoginScene::scene() {
  eng::Scene* scene = eng::Scene::create();
  scene->setTag(kSceneTag);
  if (LoginScene* layer = LoginScene::create()) scene->addChild(layer);
  return scene;
}

LoginScene* LoginScene::create() { return eng::createObject<LoginScene>(); }

LoginScene::LoginScene()
    : menu(nullptr),
      poster1(nullptr),
      poster2(nullptr),
      poster3(nullptr),
      poster4(nullptr),
      guestButton(nullptr),
      restoreButton(),
      facebookButton(nullptr),
      guestPopup(nullptr),
      startLabel(nullptr) {}

LoginScene::~LoginScene() {
  unscheduleUpdate();
  removeAllChildren(true);
}

// update() uses startLabel and menu, which are null until createObject() has run, so the poll must
// not fire before this function gets that far.
bool LoginScene::init() {
  if (!BaseScene::init()) return false;
  setColor(eng::Color3B(255, 235, 0));
  setOpacity(255);
  setTag(kLayerTag);
  eng::Audio& audio = eng::Audio::instance();
  audio.stopMusic();
  audio.stopAllEffects();
  scheduleUpdate();
  createObject();
  // A dialog that cannot be made does not fail the screen: guestPopup stays null and onGuest()
  // then does no more than click.
  guestPopup = WarningPopup::create();
  if (guestPopup) {
    guestPopup->setVisible(false);
    guestPopup->setDelegate(this);
    addChild(guestPopup, 1);
  }
  return true;
}

void LoginScene::createObject() {
  const eng::Size visible = eng::Director::instance().visibleSize();
  const float w = visible.width;
  const float h = visible.height;

  poster1 = frame("game_poster_001.png");
  poster1->setPosition(w / 2, h / 2);
  poster1->setScaleX(1.1f);
  poster1->setScaleY(1.2f);
  poster4 = frame("game_poster_004.png");
  placeCorner(poster4, eng::Vec2(66, h - 372));
  poster2 = frame("game_poster_002.png");
  placeCorner(poster2, eng::Vec2(0, 11));
  poster2->setOpacity(128);
  // RotateBy is relative, so each repeat goes on from the angle reached: 180 degrees in 3 s makes
  // a full turn every 6 s.
  poster2->runAction(eng::RepeatForever::create(eng::RotateBy::create(3.0f, 180)));
  poster3 = frame("game_poster_003.png");
  placeCorner(poster3, eng::Vec2(0, -40));

  restoreButton = MyMenuItemSprite::create(frame("ui_button_restore_001.png"), frame("ui_button_restore_002.png"), this,
                                           &LoginScene::onRestore);
  restoreButton->setPositionCenter(eng::Vec2(8, h - 43));
  guestButton = MyMenuItemSprite::create(frame("ui_button_guest_001.png"), frame("ui_button_guest_002.png"), this,
                                         &LoginScene::onGuest);
  guestButton->setPositionCenter(eng::Vec2(145, 15));
  facebookButton = MyMenuItemSprite::create(frame("ui_button_facebook_001.png"), frame("ui_button_facebook_001.png"),
                                            this, &LoginScene::onFaceBook);
  facebookButton->setPositionCenter(eng::Vec2(95, h / 2 + 30));
  menu = eng::Menu::create({guestButton, facebookButton});
  // The buttons are placed relative to the menu; with the menu at the origin, their coordinates
  // are also those of the screen.
  menu->setPosition(0, 0);

  startLabel = eng::TextLabel::create("TOUCH To START!", "arial", 35, eng::Size(0, 0), eng::TextHAlignment::Left,
                                      eng::TextVAlignment::Top);
  startLabel->setTextColor(eng::Color4B(0, 0, 0, 255));
  startLabel->setPosition(w / 2, 100);
  startLabel->setVisible(false);

  // The order here is the drawing order, back to front: poster1 lies under everything, and poster4
  // goes in before poster2 and poster3, so those two may cover it.
  for (eng::Node* node :
       {static_cast<eng::Node*>(poster1), static_cast<eng::Node*>(poster4), static_cast<eng::Node*>(poster2),
        static_cast<eng::Node*>(poster3), static_cast<eng::Node*>(menu), static_cast<eng::Node*>(startLabel)})
    addChild(node);
}

// update() still touches startLabel and menu after this call returns, so the replacement must not
// destroy the screen during the call.
void LoginScene::goToMap() {
  eng::Director::instance().replaceScene(LoadingScene::scene(LoadingScene::kTargetMap, 0, 0));
}

void LoginScene::update(float) {
  if (!UserData::getInstance()->getisAppLogin()) return;
  goToMap();
  startLabel->setVisible(true);
  menu->setVisible(false);
}

void LoginScene::onGuest(eng::Object*) {
  UiSound::playButton();
  if (!guestPopup) return;
  guestPopup->setOkButton(true);
  guestPopup->setText(DataGameSetup::sharedDataGameSetup()->getString(kGuestTextString).c_str(), 20, 20);
  guestPopup->setShow(true, true);
}

void LoginScene::onFaceBook(eng::Object*) {
  UiSound::playButton();
  if (UserData::getInstance()->getisAppLogin()) {
    goToMap();
    return;
  }
  // No result is read here. A successful log-in shows up as the flag that update() tests.
  JniAndroid::sharedJniAndroid()->onFacebookLogin(nullptr, nullptr);
}

void LoginScene::onRestore(eng::Object*) { UiSound::playButton(); }

void LoginScene::onPopupNextAction(LayerPopup* popup, int action) {
  // Two conditions must hold: the answer comes from the guest dialog, and it is 1. Any other
  // answer leaves the player on the title screen.
  if (popup != guestPopup || action != 1) return;
  // Set before the scene change, so that whatever is built next already finds the guest mode. The
  // logged-in flag is left as it was.
  UserData::getInstance()->isGuestMode = true;
  goToMap();
}

void LoginScene::reciveGameServer(ManagerGameServer*, int, bool) {}

void LoginScene::nextScene(eng::Node*) { goToMap(); }
