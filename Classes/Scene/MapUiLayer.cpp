/*
 * Builds the map's interface layer in one pass, then keeps it current from UserData, ManagerHeart
 * and ManagerPlant. init() creates the nodes, places them and adds them, in that order, because
 * each step uses what the one before left in the members. Most popups appear on first use, stay as
 * hidden children and are shown again later, so a null pointer means "not made yet". Button
 * handlers change UserData or open a popup, and pass map-wide changes to parentScene. Answers
 * return through onPopupNextAction, which recognises the sender by comparing pointers.
 */
#include "Scene/MapUiLayer.h"

#include <cstdio>
#include <string>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/ManagerGameServer.h"
#include "Network/ManagerHeart.h"
#include "Network/ManagerPlant.h"
#include "Popup/ChallengeReadyPopup.h"
#include "Popup/GameReadyPopup.h"
#include "Popup/HeartPopup.h"
#include "Popup/KeyPopup.h"
#include "Popup/PlantPopup.h"
#include "Popup/ShopPopup.h"
#include "Scene/MapScene.h"
#include "UI/HeartMenuItemSprite.h"
#include "UI/MyLabelBMFont.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "UI/WarningPopup.h"
#include "Utils/Macros.h"
#include "eng/bitmap_label.h"
#include "eng/clipping_node.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/menu.h"
#include "eng/progress_bar.h"
#include "eng/reset_hooks.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

// Holds one retained reference. It is set after create() has finished and cleared before that
// reference is released.
MapUiLayer* s_instance = nullptr;

eng::Sprite* frame(const char* name) { return eng::Sprite::createWithSpriteFrameName(name); }

// Lower-left corner of node on corner, whatever its anchor.
void placeCorner(eng::Node* node, eng::Vec2 corner) {
  // The anchor's share of the size is added to the corner: a 100 x 40 node anchored at (0.5, 0.5)
  // with corner (10, 20) is positioned at (60, 40). Scale is not counted, so the result holds for
  // an unscaled node.
  const eng::Size s = node->contentSize();
  const eng::Vec2 a = node->anchorPoint();
  node->setPosition(corner + eng::Vec2(s.width * a.x, s.height * a.y));
}

// A label of the top bar: "font.ttf" at size in a box, aligned to the top, empty.
eng::TextLabel* barLabel(float size, eng::Size box, eng::TextHAlignment align, eng::Color4B color) {
  eng::TextLabel* label = eng::TextLabel::create("", "font.ttf", size, box, align, eng::TextVAlignment::Top);
  label->setTextColor(color);
  return label;
}

const eng::Color4B kBrown(59, 35, 13, 255);
const eng::Color4B kWhite(255, 255, 255, 255);

// The pattern must take exactly one int. Text beyond 63 characters is cut off, which the short
// numbers written here do not reach.
std::string format(const char* pattern, int a) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, a);
  return text;
}

// Same limits as above, for a pattern taking two ints, such as minutes and seconds.
std::string format(const char* pattern, int a, int b) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

}  // namespace

MapUiLayer* MapUiLayer::sharedMapUiLayer() {
  if (!s_instance) {
    // init() runs inside create() while s_instance is still null, which is what lets it build.
    // Until it returns, existingInstance() gives null, so code called during the build must not
    // look for the layer there.
    MapUiLayer* layer = create();
    if (!layer) return nullptr;
    // The accessor holds the layer until Delete().
    layer->retain();
    s_instance = layer;
    eng::registerResetHookOnce(&s_instance, [] { Delete(); });
  }
  s_instance->setInfoData();
  return s_instance;
}

// Unlike sharedMapUiLayer(), this neither builds a layer nor refreshes the labels, so it suits
// callers that only want to know whether the map is up.
MapUiLayer* MapUiLayer::existingInstance() { return s_instance; }

void MapUiLayer::Delete() {
  MapUiLayer* layer = s_instance;
  if (!layer) return;
  // The accessor's reference keeps the layer alive through both removals, so release() comes last.
  // The child pointers are not reset, so the layer must not be used after this call.
  layer->removeAllChildren(true);
  layer->removeFromParent(true);
  s_instance = nullptr;
  layer->release();
}

MapUiLayer* MapUiLayer::create() { return eng::createObject<MapUiLayer>(); }

MapUiLayer::MapUiLayer()
    : parentScene(nullptr),
      topBar(nullptr),
      bottomBar{nullptr, nullptr, nullptr},
      mainMenu(nullptr),
      setupButton(nullptr),
      heartButton(nullptr),
      mode0Button(nullptr),
      mode1Button(nullptr),
      plantButton(nullptr),
      shopButton(nullptr),
      challengeButton(nullptr),
      expBarFrame(nullptr),
      expBar(nullptr),
      attackLabel(nullptr),
      levelLabel(nullptr),
      expLabel(nullptr),
      coinLabel(nullptr),
      heartCountLabel(nullptr),
      heartTimeLabel(nullptr),
      tickerLabel(nullptr),
      tickerWindow(nullptr),
      banner(nullptr),
      heartPopup(nullptr),
      plantPopup(nullptr),
      shopPopup(nullptr),
      readyPopup(nullptr),
      keyPopup(nullptr),
      bookPopup(nullptr),
      challengePopup(nullptr),
      killRewardPopup(nullptr),
      weeklyRewardPopup(nullptr),
      backupPrompt(nullptr),
      missionPopup(nullptr),
      settingsPanel(nullptr),
      settingsMenu(nullptr),
      musicToggle(nullptr),
      effectsToggle(nullptr),
      pushToggle(nullptr) {}

MapUiLayer::~MapUiLayer() {
  // The timer goes first, so no refresh can run on a layer being destroyed.
  unscheduleAllCallbacks();
  // A restore still waiting for its download must not reach a layer that is gone.
  ManagerGameServer::sharedManager()->deleteDelegate(this);
  if (s_instance == this) s_instance = nullptr;
}

bool MapUiLayer::init() {
  // A second layer while one exists builds nothing.
  if (s_instance) return true;
  if (!eng::Layer::init()) return false;
  // createObjs() also runs the three arrival checks at its end, before the nodes are placed or
  // added. setPlantState() and actionTip() need the button and the ticker, so they follow the
  // build.
  createObjs();
  setObjs();
  addObjs();
  setPlantState();
  actionTip();
  schedule(&MapUiLayer::update, kRefreshSeconds);
  return true;
}

// A scene of another type, or null, leaves parentScene null. The handlers test for that and skip
// the scene's part. The pointer is not retained.
void MapUiLayer::setParentScene(BaseScene* scene) { parentScene = dynamic_cast<MapScene*>(scene); }

void MapUiLayer::createObjs() {
  topBar = frame("ui_topmenu_box_001.png");
  bottomBar[0] = frame("ui_topmenu_box_002.png");
  bottomBar[1] = frame("ui_topmenu_box_006.png");
  bottomBar[2] = frame("ui_topmenu_box_005.png");

  setupButton = MyMenuItemSprite::create(frame("ui_button_menu_001.png"), frame("ui_button_menu_002.png"), this,
                                         &MapUiLayer::onSetup);
  heartButton = HeartMenuItemSprite::create(frame("ui_button_topmenu_heart_001.png"),
                                            frame("ui_button_topmenu_heart_002.png"), this, &MapUiLayer::onHeart);
  plantButton = MyMenuItemSprite::create(frame("ui_button_topmenu_001.png"), frame("ui_button_topmenu_002.png"), this,
                                         &MapUiLayer::onPlant);
  shopButton = MyMenuItemSprite::create(frame("ui_button_topmenu_004.png"), frame("ui_button_topmenu_005.png"), this,
                                        &MapUiLayer::onShop);
  // The pressed picture also serves as the disabled one, so the button that setGameModeImg()
  // disables keeps looking pressed and marks the current mode. Both buttons share one handler,
  // which simply switches to the other mode.
  mode0Button = MyMenuItemSprite::create(frame("ui_topmenu_mode_003.png"), frame("ui_topmenu_mode_002.png"),
                                         frame("ui_topmenu_mode_002.png"), this, &MapUiLayer::onGameMode);
  mode1Button = MyMenuItemSprite::create(frame("ui_topmenu_mode_003.png"), frame("ui_topmenu_mode_001.png"),
                                         frame("ui_topmenu_mode_001.png"), this, &MapUiLayer::onGameMode);
  challengeButton = MyMenuItemSprite::create(frame("ui_button_menu_022.png"), frame("ui_button_menu_023.png"), this,
                                             &MapUiLayer::onChellenge);
  mainMenu =
      eng::Menu::create({setupButton, heartButton, plantButton, shopButton, mode0Button, mode1Button, challengeButton});

  expBarFrame = frame("ui_topmenu_bar_001.png");
  expBar = eng::ProgressBar::create(frame("ui_topmenu_bar_002.png"));
  expBar->setType(eng::ProgressBar::Type::Bar);
  // Midpoint x 0 with a change rate of (1, 0) makes the bar grow from its left edge at full
  // height.
  expBar->setMidpoint({0, 0.5f});
  expBar->setBarChangeRate({1, 0});

  attackLabel = barLabel(21, eng::Size(88, 23), eng::TextHAlignment::Right, kBrown);
  levelLabel = eng::BitmapLabel::create("", "fonts/font_ui_004.fnt");
  // If the bitmap font cannot be loaded, a substitute label keeps levelLabel usable for the
  // placing and text calls that follow.
  if (!levelLabel) levelLabel = MyLabelBMFont::create();
  expLabel = barLabel(17, eng::Size(50, 18), eng::TextHAlignment::Center, kWhite);
  expLabel->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
  coinLabel = barLabel(23, eng::Size(100, 27), eng::TextHAlignment::Center, kBrown);
  heartCountLabel = barLabel(19, eng::Size(20, 21), eng::TextHAlignment::Center, kWhite);
  heartCountLabel->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
  heartTimeLabel = barLabel(22, eng::Size(60, 25), eng::TextHAlignment::Center, kBrown);
  banner = frame("banner.png");

  // The ticker window: a clip of a drawn rectangle holding the scrolling line.
  tickerLabel = eng::TextLabel::create("", "font.ttf", 32);
  tickerLabel->setTextColor(kWhite);
  createTicker();

  // One reading of the clock is split into local time in a struct of our own, not in the shared
  // buffer that localtime would use.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  checkInfinityReward(local);
  checkKillReward();
  checkBackup();
}

void MapUiLayer::setObjs() {
  // Top items are measured down from the visible height and bottom items up from 0, so both stay
  // at their edges on taller screens. With a height of 1136 the top bar's corner is at y 983.
  const float h = eng::Director::instance().visibleSize().height;
  placeCorner(topBar, {0, h - 153});
  placeCorner(bottomBar[0], {0, 100});
  placeCorner(bottomBar[1], {535, 100});
  placeCorner(bottomBar[2], {553, 100});
  mainMenu->setPosition(0, 0);
  setupButton->setPositionCenter({4, 111});
  heartButton->setPositionCenter({482, h - 60});
  plantButton->setPositionCenter({484, h - 145});
  shopButton->setPositionCenter({572, h - 145});
  mode0Button->setPositionCenter({330, h - 65});
  mode1Button->setPositionCenter({200, h - 65});
  challengeButton->setPositionCenter({564, 111});
  // Scaled about their centres, where they already stand.
  plantButton->setScale(1.1f);
  shopButton->setScale(1.1f);

  attackLabel->setAnchorPoint({0, 0});
  attackLabel->setPosition(60, h - 38);
  // Centred on x 36, so the level stays in the middle whether it has one digit or several.
  levelLabel->setAnchorPoint({0.5f, 0});
  levelLabel->setPosition(36, h - 45);
  placeCorner(expBarFrame, {67, h - 73});
  expBar->setAnchorPoint({0, 0});
  // The bar sits 5 points right of and 3 points above its frame's corner, inside the border.
  expBar->setPosition(72, h - 70);
  for (auto [label, corner] :
       {std::pair{expLabel, eng::Vec2(95, h - 66)}, std::pair{coinLabel, eng::Vec2(50, h - 119)},
        std::pair{heartCountLabel, eng::Vec2(500, h - 40)}, std::pair{heartTimeLabel, eng::Vec2(544, h - 43)}}) {
    label->setAnchorPoint({0, 0});
    label->setPosition(corner);
  }
  placeCorner(banner, {0, 0});
  tickerWindow->setPosition(189, h - 135);
}

void MapUiLayer::addObjs() {
  addChild(topBar, 0);
  createMenuPopup();
  for (eng::Sprite* piece : bottomBar) addChild(piece, kZPanel);
  addChild(mainMenu, kZPanel);
  addChild(attackLabel, kZPanel);
  addChild(levelLabel, kZPanel);
  // These share one z-order, so the order of adding decides what covers what: the frame, then the
  // bar, then the percentage on top.
  addChild(expBarFrame, kZPanel);
  addChild(expBar, kZPanel);
  addChild(expLabel, kZPanel);
  addChild(coinLabel, kZPanel);
  addChild(heartCountLabel, kZPanel);
  addChild(heartTimeLabel, kZPanel);
  addChild(banner, kZBanner);
  addChild(tickerWindow, 0);
  setGameModeImg();
  setInfoData();
}

// Attack, level and experience are left out: they change on screen only when setInfoData() runs.
void MapUiLayer::update(float) {
  setCoinLabel();
  setHeartState();
  setPlantState();
}

void MapUiLayer::setCoinLabel() {
  const std::string digits = format("%d", UserData::getInstance()->getcoin());
  const char* withCommas = util_add_comma_to_num(digits.c_str(), 1024);
  // The helper returns an array the caller owns, so it is freed with delete[] once the label has
  // been set. 12345 shows as 12,345.
  coinLabel->setText(withCommas);
  delete[] withCommas;
}

void MapUiLayer::setInfoData() {
  UserData* user = UserData::getInstance();
  attackLabel->setText(format("%d", user->getAtk()));
  levelLabel->setText(format("%d", user->getlevel()));
  const int next = user->getNextExp();
  // With 30 of 120 points the result is 25. A next value of 0 gives 0 instead of a division by
  // zero. The label drops the fraction, so 59.9 reads 59%, while the bar gets the exact value.
  const float percent = next != 0 ? static_cast<float>(user->getRemainExp()) / static_cast<float>(next) * 100.0f : 0.0f;
  expLabel->setText(format("%d%%", static_cast<int>(percent)));
  setCoinLabel();
  setHeartState();
  expBar->setPercentage(percent);
}

void MapUiLayer::setHeartState() {
  UserData* user = UserData::getInstance();
  const int hearts = user->getheart();
  const int s = static_cast<int>(ManagerHeart::sharedManagerHeart()->getRemainTime());
  const int r = static_cast<int>(user->getrewardTime());
  // Free play comes first, whatever the heart count, and shows hours and minutes: 5400 s reads
  // 01:30. Below a full minute it would read 00:00, so the ordinary heart display takes over.
  if (r / 60 >= 1) {
    heartCountLabel->setText("F");
    heartTimeLabel->setText(format("%02d:%02d", r / 3600, (r / 60) % 60));
  } else if (hearts < 5) {
    heartCountLabel->setText(format("%d", hearts));
    // Minutes and seconds to the next heart: 125 s reads 02:05.
    heartTimeLabel->setText(format("%02d:%02d", s / 60, s % 60));
  } else if (hearts == 5) {
    heartCountLabel->setText("5");
    heartTimeLabel->setText("MAX");
  } else {
    heartCountLabel->setText("5");
    // The count stays at 5 and the surplus goes into the time label: 7 hearts read "5" and "+2".
    heartTimeLabel->setText(format("+%d", hearts - 5));
  }
}

void MapUiLayer::setPlantState() {
  if (!plantButton || plantButton->isSelected()) return;
  const char* wanted =
      ManagerPlant::sharedManagerPlant()->isHarvest() ? "ui_button_topmenu_003.png" : "ui_button_topmenu_001.png";
  // Every 0.2 s: a new image only when the farm's state changed.
  auto* shown = dynamic_cast<eng::Sprite*>(plantButton->normalImage());
  // If the normal image is not a sprite, the cast gives null and the picture is replaced.
  if (shown && shown->frameName() == wanted) return;
  plantButton->setNormalImage(frame(wanted));
}

void MapUiLayer::updateData() {
  // The pointer stays set once the shop has been made, so visibility is what tells whether it is
  // open.
  if (shopPopup && shopPopup->isVisible()) shopPopup->updateData();
}

// The tab is not remembered: a request made while the shop is hidden has no effect on its next
// opening.
void MapUiLayer::setShopKind(int tab) {
  if (shopPopup && shopPopup->isVisible())
    shopPopup->setShowKind(tab);
  else
    eng::log("MapUiLayer::setShopKind %d: no shop is open", tab);
}

// A null sender means the call came from code and not from a tap, so no click is played.
void MapUiLayer::showHeartPopup() { onHeart(nullptr); }

void MapUiLayer::showInfinityPopup() { onChellenge(nullptr); }

void MapUiLayer::onGameReady(int stage) {
  onSetupClose();
  if (!readyPopup) {
    readyPopup = GameReadyPopup::create();
    if (!readyPopup) return;
    readyPopup->setVisible(false);
    readyPopup->setDelegate(this);
    // Done once, at creation. Outside this block the popup would climb another 43 points at each
    // opening.
    readyPopup->setPositionY(readyPopup->positionY() + kReadyPopupLift);
    addChild(readyPopup, kZPopup);
  }
  // The stage is set before showing, so a reused popup does not open with the previous stage.
  readyPopup->setStageNumber(stage);
  readyPopup->setShow(true);
}

void MapUiLayer::onKey(int gate) {
  onSetupClose();
  if (!keyPopup) {
    keyPopup = KeyPopup::create();
    // On failure the pointer stays null, so the next tap tries again. The other popups made on
    // demand follow the same pattern.
    if (!keyPopup) return;
    keyPopup->setVisible(false);
    keyPopup->setDelegate(this);
    addChild(keyPopup, kZPopup);
  }
  keyPopup->setKeyStage(gate);
  keyPopup->setShow(true);
}

void MapUiLayer::onPlantTutorialEnd() {
  if (plantPopup) plantPopup->setTutorial(false);
}

// No delegate is set on this popup, so it sends no answer to onPopupNextAction().
void MapUiLayer::onHeart(eng::Object* sender) {
  if (sender) UiSound::playButton();
  if (!heartPopup) {
    heartPopup = HeartPopup::create();
    if (!heartPopup) return;
    heartPopup->setVisible(false);
    addChild(heartPopup, kZPopup);
  }
  heartPopup->setShow(true);
}

void MapUiLayer::onPlant(eng::Object*) {
  UiSound::playButton();
  if (!plantPopup) {
    plantPopup = PlantPopup::create();
    if (!plantPopup) return;
    plantPopup->setVisible(false);
    plantPopup->setDelegate(this);
    addChild(plantPopup, kZPopup);
  }
  plantPopup->setShow(true);
  // The flag is only read here. Until it is set elsewhere, each opening starts the tutorial again,
  // and onPlantTutorialEnd() takes the popup out of it.
  if (!UserData::getInstance()->getisTutorialPlant()) {
    plantPopup->setTutorial(true);
    if (parentScene) parentScene->onTutorialPlant();
  }
}

// Creation may fail, so callers test shopPopup again afterwards. Its z-order is one above the farm
// popup's, so it covers that popup when opened from there.
void MapUiLayer::makeShop() {
  if (shopPopup) return;
  shopPopup = ShopPopup::create();
  if (!shopPopup) return;
  shopPopup->setVisible(false);
  shopPopup->setDelegate(this);
  addChild(shopPopup, kZShop);
}

void MapUiLayer::onShop(eng::Object*) {
  UiSound::playButton();
  // The starter pack opens nothing; its answer is not looked at.
  showStarterPopup();
  makeShop();
  if (shopPopup) shopPopup->setShow(true);
}

void MapUiLayer::onChellenge(eng::Object* sender) {
  if (sender) UiSound::playButton();
  if (!challengePopup) {
    challengePopup = ChallengeReadyPopup::create();
    if (!challengePopup) return;
    challengePopup->setVisible(false);
    challengePopup->setDelegate(this);
    addChild(challengePopup, kZPopup);
  }
  challengePopup->setShow(true);
}

void MapUiLayer::setGameModeImg() {
  const int mode = UserData::getInstance()->getgamemode();
  // A mode other than 0 or 1 leaves both buttons as they are.
  if (mode == 1) {
    mode0Button->setEnabled(true);
    mode1Button->setEnabled(false);
  } else if (mode == 0) {
    mode0Button->setEnabled(false);
    mode1Button->setEnabled(true);
  }
}

void MapUiLayer::onGameMode(eng::Object* sender) {
  if (sender) UiSound::playButton();
  UserData* user = UserData::getInstance();
  const int mode = user->getgamemode();
  if (mode == 0)
    user->setgamemode(1);
  else if (mode == 1)
    user->setgamemode(0);
  // The new mode is stored before this point because the buttons read it back from UserData. The
  // ticker restarts last, to show the line of the new mode.
  setGameModeImg();
  if (parentScene) parentScene->onChangeGameMode();
  actionTip();
}

void MapUiLayer::onGameChangeMode() { onGameMode(nullptr); }

void MapUiLayer::onPopupNextAction(LayerPopup* popup, int action) {
  // Needed for more than safety: popups not made yet are null too, so a null sender would match
  // backupPrompt below and mark the backup question as answered.
  if (!popup) return;
  if (popup == backupPrompt) {
    if (action == 1) {
      restoreStart();
    } else if (action == 0 && parentScene) {
      parentScene->onBackup();
    }
    // Set whatever the answer was, and even when there is no scene to start the backup.
    UserData::getInstance()->setisAppBackup(true);
    return;
  }
  if (popup == missionPopup) {
    if (action != 1) return;
    UserData* user = UserData::getInstance();
    // Both mission values are stored before the mode switch, so whatever the switch sets off
    // already sees them.
    user->setmissionType(100);
    user->setmissionStage(1000);
    onGameChangeMode();
    return;
  }
  // Action 1 leads from the farm to the shop's tab 2, chosen before the shop is shown. Popups
  // without a branch in this method get no reaction to their answers.
  if (popup == plantPopup) {
    if (action != 1) return;
    if (!shopPopup) {
      makeShop();
      if (!shopPopup) return;
      shopPopup->setShowKind(2);
    }
    shopPopup->setShowKind(2);
    shopPopup->setShow(true);
  }
}

// The sender is ignored here and in the handlers below, so a null sender clicks as well, unlike in
// onHeart().
void MapUiLayer::onMail(eng::Object*) { UiSound::playButton(); }

void MapUiLayer::onHelp(eng::Object*) { UiSound::playButton(); }

void MapUiLayer::onQA(eng::Object*) { UiSound::playButton(); }

void MapUiLayer::onKakao(eng::Object*) { UiSound::playButton(); }

void MapUiLayer::onCoupon(eng::Object*) {
  UiSound::playButton();
  showCouponPopup();
}
