// The parts of the map's interface layer behind its settings button or run at its build: the
// settings panel, the restore and backup road, the arrival checks, the ticker and the key
// mission's message.
#include <string>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "Network/ManagerGameServer.h"
#include "Popup/BookPopup.h"
#include "Popup/InfinityRewardPop.h"
#include "Popup/MonsterRewardPop.h"
#include "Scene/LoadingScene.h"
#include "Scene/MapScene.h"
#include "Scene/MapUiLayer.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "UI/WarningPopup.h"
#include "Utils/TableFormat.h"
#include "eng/actions/call_func.h"
#include "eng/actions/move_actions.h"
#include "eng/actions/sequence.h"
#include "eng/audio.h"
#include "eng/clipping_node.h"
#include "eng/director.h"
#include "eng/draw_node.h"
#include "eng/menu.h"
#include "eng/menu_item_sprite.h"
#include "eng/menu_item_toggle.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

eng::Sprite* frame(const char* name) { return eng::Sprite::createWithSpriteFrameName(name); }

// Where the settings panel's lower-left corner stands closed and open.
const eng::Vec2 kPanelClosed(-225, -100);
// The open x has to stay exactly 0, since onSetup recognises an open panel by comparing its x with
// 0.
const eng::Vec2 kPanelOpen(0, 100);

// Lower-left corner of a centre-anchored node on corner.
void placeCorner(eng::Node* node, eng::Vec2 corner) {
  const eng::Size s = node->contentSize();
  node->setPosition(corner + eng::Vec2(s.width / 2, s.height / 2));
}

std::string text(int entry) { return DataGameSetup::sharedDataGameSetup()->getString(entry); }

}  // namespace

// Item order carries meaning: index 0 is the on state and index 1 the off state, which is what
// setBgmImg and its siblings write and the handlers read. The pressed frame is made twice because
// the two items are separate nodes and a sprite can have one parent.
eng::MenuItemToggle* MapUiLayer::makeToggle(const char* onFrame, const char* pressedFrame, const char* offFrame,
                                            void (MapUiLayer::*handler)(eng::Object*)) {
  eng::MenuItemSprite* on = eng::MenuItemSprite::create(frame(onFrame), frame(pressedFrame));
  eng::MenuItemSprite* off = eng::MenuItemSprite::create(frame(offFrame), frame(pressedFrame));
  return eng::MenuItemToggle::create({on, off}, bindMenuHandler(this, handler));
}

// Builds the panel at its closed corner, so the first tap on the settings button slides it in. The
// three toggles must exist before the setBgmImg, setSoundImg and setPushImg calls at the end,
// which dereference them without a check.
void MapUiLayer::createMenuPopup() {
  settingsPanel = eng::Layer::create();
  settingsPanel->setContentSize(eng::Size(kPanelWidth, kPanelHeight));
  settingsPanel->setPosition(kPanelClosed);
  eng::Sprite* background = frame("ui_topmenu_box_004.png");
  background->setAnchorPoint({0, 0});
  background->setPosition(0, 0);

  musicToggle =
      makeToggle("ui_button_menu_003.png", "ui_button_menu_004.png", "ui_button_menu_005.png", &MapUiLayer::onBgm);
  effectsToggle =
      makeToggle("ui_button_menu_006.png", "ui_button_menu_007.png", "ui_button_menu_008.png", &MapUiLayer::onSound);
  pushToggle =
      makeToggle("ui_button_menu_009.png", "ui_button_menu_010.png", "ui_button_menu_011.png", &MapUiLayer::onPush);
  placeCorner(musicToggle, {35, 185});
  placeCorner(effectsToggle, {120, 185});
  placeCorner(pushToggle, {205, 185});
  MyMenuItemSprite* book = MyMenuItemSprite::create(frame("ui_button_menu_020.png"), frame("ui_button_menu_021.png"),
                                                    this, &MapUiLayer::onBook);
  book->setPositionCenter({35, 110});
  MyMenuItemSprite* tutorial = MyMenuItemSprite::create(frame("ui_button_menu_014.png"),
                                                        frame("ui_button_menu_015.png"), this, &MapUiLayer::onTutorial);
  tutorial->setPositionCenter({120, 110});
  MyMenuItemSprite* story = MyMenuItemSprite::create(frame("ui_button_menu_016.png"), frame("ui_button_menu_017.png"),
                                                     this, &MapUiLayer::onStory);
  story->setPositionCenter({205, 110});

  settingsMenu = eng::Menu::create({musicToggle, effectsToggle, tutorial, story, pushToggle, book});
  // Login is read once, while the panel is being built. A later login does not bring the two
  // buttons in unless the panel is built again.
  if (UserData::getInstance()->getisAppLogin()) {
    MyMenuItemSprite* restore =
        MyMenuItemSprite::create(frame("Restore.png"), frame("Restore.png"), this, &MapUiLayer::onRestore);
    restore->setPositionCenter({120, 35});
    MyMenuItemSprite* backup =
        MyMenuItemSprite::create(frame("Backup.png"), frame("Backup.png"), this, &MapUiLayer::onBackup);
    backup->setPositionCenter({205, 35});
    settingsMenu->addChild(restore);
    settingsMenu->addChild(backup);
  }
  settingsMenu->setPosition(0, 0);
  settingsPanel->addChild(background, 0);
  settingsPanel->addChild(settingsMenu, 0);
  addChild(settingsPanel, kZPanel);
  setBgmImg();
  setSoundImg();
  setPushImg();
  setLoginImg();
}

void MapUiLayer::setBgmImg() {
  musicToggle->setSelectedIndex(UserData::getInstance()->getisSettingBackgroundSound() ? 0 : 1);
}

void MapUiLayer::setSoundImg() {
  effectsToggle->setSelectedIndex(UserData::getInstance()->getisSettingSoundEffect() ? 0 : 1);
}

void MapUiLayer::setPushImg() { pushToggle->setSelectedIndex(UserData::getInstance()->getisPush() ? 0 : 1); }

void MapUiLayer::setLoginImg() { (void)UserData::getInstance()->getisAppLogin(); }

void MapUiLayer::onSetup(eng::Object*) {
  UiSound::playButton();
  // A slide under way: the tap is ignored.
  if (settingsPanel->numberOfRunningActions() > 0) return;
  // The panel's position is the record of its state; no separate flag is consulted. From x -225
  // the target is (0, 100), and from x 0 it is (-225, -100).
  const eng::Vec2 to = settingsPanel->positionX() == 0 ? kPanelClosed : kPanelOpen;
  settingsPanel->runAction(eng::MoveTo::create(kPanelSlideSeconds, to));
}

// Heads for the closed corner whatever the panel's state, so on a closed panel the slide has no
// distance to cover. The null check lets it be called when there is no panel.
void MapUiLayer::onSetupClose() {
  if (settingsPanel) settingsPanel->runAction(eng::MoveTo::create(kPanelSlideSeconds, kPanelClosed));
}

void MapUiLayer::onBgm(eng::Object*) {
  UiSound::playButton();
  UserData* user = UserData::getInstance();
  // The handler relies on the toggle having switched before it is called: index 0 here means the
  // player has just turned the music on.
  user->setisSettingBackgroundSound(musicToggle->selectedIndex() == 0);
  eng::Audio& audio = eng::Audio::instance();
  if (!user->getisBackgroundSound())
    audio.stopMusic();
  else if (!audio.isMusicPlaying())
    audio.playMusic(kMusic, true);
}

void MapUiLayer::onSound(eng::Object*) {
  // The click follows the setting as it was: turning effects off clicks, turning them on does not.
  UiSound::playButton();
  UserData* user = UserData::getInstance();
  user->setisSettingSoundEffect(effectsToggle->selectedIndex() == 0);
  if (!user->getisSoundEffect()) eng::Audio::instance().stopAllEffects();
}

void MapUiLayer::onPush(eng::Object*) { UiSound::playButton(); }

void MapUiLayer::onBook(eng::Object*) {
  UiSound::playButton();
  bookPopup = BookPopup::create();
  if (!bookPopup) return;
  bookPopup->setVisible(false);
  addChild(bookPopup, kZPopup);
  bookPopup->setShow(true);
}

void MapUiLayer::onTutorial(eng::Object*) {
  UiSound::playButton();
  onSetupClose();
  if (parentScene) parentScene->onTutorial();
}

void MapUiLayer::onStory(eng::Object*) {
  UiSound::playButton();
  // Leaves this map scene altogether: StoryScene loads a new map through LoadingScene when it
  // ends, so nothing held by this layer carries over.
  eng::Director::instance().replaceScene(LoadingScene::scene(LoadingScene::kTargetStory, 0, 0));
}

void MapUiLayer::onRestore(eng::Object*) {
  UiSound::playButton();
  restoreStart();
}

void MapUiLayer::onBackup(eng::Object*) {
  UiSound::playButton();
  if (parentScene) parentScene->onBackup();
}

// The parent scene is told first with onRestore(true), and reciveGameServer answers that with
// onRestore(false) if the request fails. After a success there is no matching false call, because
// the map scene is replaced.
void MapUiLayer::restoreStart() {
  if (parentScene) parentScene->onRestore(true);
  ManagerGameServer* server = ManagerGameServer::sharedManager();
  server->setClientDataWithID("facebook_id", UserData::getInstance()->getUserID()->c_str());
  server->requestSeverWithID(ManagerGameServer::kIdRestore, this);
}

void MapUiLayer::reciveGameServer(ManagerGameServer*, int id, bool ok) {
  // Replies to other requests are left alone, so they neither reload the map nor end a restore in
  // progress.
  if (id != ManagerGameServer::kIdRestore) return;
  if (ok) {
    // The restored profile's avatar starts from its own last stage, as after a mode switch.
    DataGameSetup::sharedDataGameSetup()->setBEFORE_LAST_STAGE(-1);
    eng::Director::instance().replaceScene(
        LoadingScene::scene(LoadingScene::kTargetMap, LoadingScene::kOptionRestoredTip, 0));
    return;
  }
  if (parentScene) parentScene->onRestore(false);
}

int MapUiLayer::infinityRewardOf(int bestScore) { return InfinityRewardPop::rewardForScore(bestScore); }

void MapUiLayer::checkInfinityReward(const std::tm& now) {
  // The popup keeps the reward pending until it is taken, and pays one left behind.
  if (InfinityRewardPop* popup = InfinityRewardPop::checkWeeklyReward(this, now)) weeklyRewardPopup = popup;
}

void MapUiLayer::checkKillReward() {
  eng::ObjectArray* pending = UserData::getInstance()->getMonsterKillReward();
  // A missing list and an empty one are treated alike: no popup is made and killRewardPopup stays
  // as it was.
  if (!pending || pending->empty()) return;
  killRewardPopup = MonsterRewardPop::create();
  if (!killRewardPopup) return;
  addChild(killRewardPopup, kZStartup);
  killRewardPopup->setShow(true);
}

// Prompts a logged-in user whose backup flag is not set, and stays quiet in the other three
// combinations. The layer makes itself the delegate, so the popup reports back here.
void MapUiLayer::checkBackup() {
  UserData* user = UserData::getInstance();
  if (!user->getisAppLogin() || user->getisAppBackup()) return;
  backupPrompt = WarningPopup::create();
  if (!backupPrompt) return;
  backupPrompt->setText(text(kBackupPromptString).c_str());
  backupPrompt->setOkButton(true, 0);
  backupPrompt->setDelegate(this);
  backupPrompt->setShow(true, true);
  addChild(backupPrompt, kZStartup);
}

// tickerLabel has to exist already, because it is positioned and attached here. This method
// neither adds the window to the layer nor sets the text moving; the scroll begins with actionTip.
void MapUiLayer::createTicker() {
  eng::DrawNode* stencil = eng::DrawNode::create();
  // The rectangle marks the area in which the label shows and is not meant to be seen itself, so a
  // fully transparent colour does no harm.
  stencil->drawSolidRect({0, 0}, {kTickerWidth, kTickerHeight}, eng::Color4F{0, 0, 0, 0});
  tickerWindow = eng::ClippingNode::create(stencil);
  tickerWindow->setContentSize(eng::Size(kTickerWidth, kTickerHeight));
  tickerLabel->setAnchorPoint({0, 0});
  tickerLabel->setPosition(0, 0);
  tickerWindow->addChild(tickerLabel);
}

void MapUiLayer::actionTip() {
  // A mode other than 0 or 1 keeps the label's current text, and the scroll still starts.
  const int mode = UserData::getInstance()->getgamemode();
  if (mode == 1)
    tickerLabel->setText(text(kTickerTurnModeString));
  else if (mode == 0)
    tickerLabel->setText(text(kTickerTimeModeString));
  // A call during a running scroll would otherwise put a second move and a second end callback on
  // the label.
  tickerLabel->stopAllActions();
  tickerLabel->setPositionX(kTickerStartX);
  // Measured after the text is set, since the width depends on it. The label's left edge travels
  // from kTickerStartX to minus its width, where the end of the text has left the window. The time
  // grows with the distance at 7 points per 0.1 s, so 700 points take 10 s and long and short tips
  // move at the same speed.
  const float distance = tickerLabel->contentSize().width + kTickerStartX;
  tickerLabel->runAction(eng::Sequence::create(eng::MoveBy::create(distance / 7 * 0.1f, eng::Vec2(-distance, 0)),
                                               eng::CallFunc::create([this] { actionTipEnd(); })));
}

// Closes the loop. Since actionTip reads the mode again, a change of mode reaches the ticker at
// the next round at the latest.
void MapUiLayer::actionTipEnd() { actionTip(); }

void MapUiLayer::showMissionComplete() {
  UserData* user = UserData::getInstance();
  missionPopup = WarningPopup::create();
  if (!missionPopup) return;
  const bool turnMode = user->getmissionType() == 1;
  // The arguments are tied to the order of the places in the table's text. For stage 12, mission
  // type 1 passes 12, "wait", "active", "active", and any other type passes 12, "active", "wait",
  // "wait".
  const std::string message = TableFormat::with(
      text(kMissionString), {static_cast<long long>(user->getmissionStage()), std::string(turnMode ? "wait" : "active"),
                             std::string(turnMode ? "active" : "wait"), std::string(turnMode ? "active" : "wait")});
  missionPopup->setText(message.c_str(), 23);
  missionPopup->setOkButton(true);
  missionPopup->setShow(true, true);
  missionPopup->setDelegate(this);
  addChild(missionPopup, kZMission);
}
