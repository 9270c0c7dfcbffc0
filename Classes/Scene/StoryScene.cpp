/*
 * Plays a picture story page by page, then loads the map. A page is a chain of timed steps: the
 * pictures are placed, actionBoard shows the caption after a delay, and the buttons come last,
 * through actionText and actionMenu. onNext moves the top picture away and onNextPage builds the
 * next page and restarts the chain; after the last page, or on a skip, nextScene clears the layer
 * and leaves. The menu is hidden between steps to keep taps out. The sprite frames must be in the
 * cache before init, and the destructor removes them.
 */
#include "Scene/StoryScene.h"

#include "Data/UserData.h"
#include "Scene/LoadingScene.h"
#include "UI/MyMenuItemSprite.h"
#include "eng/actions/call_func.h"
#include "eng/actions/delay_time.h"
#include "eng/actions/move_actions.h"
#include "eng/actions/sequence.h"
#include "eng/audio.h"
#include "eng/director.h"
#include "eng/menu.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/sprite_frame_cache.h"

namespace {

// The last two pages share a picture and differ in caption. Both tables need kPages entries, since
// the lookups clamp by that number.
constexpr const char* kPictures[] = {"game_story_001.png", "game_story_002.png", "game_story_003.png",
                                     "game_story_004.png", "game_story_005.png", "game_story_005.png"};
constexpr const char* kCaptions[] = {"game_story_txt_001.png", "game_story_txt_002.png", "game_story_txt_003.png",
                                     "game_story_txt_004.png", "game_story_txt_005.png", "game_story_txt_006.png"};
constexpr int kPages = 6;
// The caption's centre.
constexpr eng::Vec2 kCaptionCentre{320, 124};

eng::Sprite* frame(const char* name) { return eng::Sprite::createWithSpriteFrameName(name); }

}  // namespace

// Clamping keeps the index inside the table: -1 gives entry 0 and 6 gives entry 5. makePictures
// relies on this when it asks for page + 1.
const char* StoryScene::pictureOf(int page) { return kPictures[page < 0 ? 0 : page >= kPages ? kPages - 1 : page]; }

const char* StoryScene::captionOf(int page) { return kCaptions[page < 0 ? 0 : page >= kPages ? kPages - 1 : page]; }

eng::Scene* StoryScene::scene() {
  eng::Scene* scene = eng::Scene::create();
  scene->setTag(kTag);
  if (StoryScene* layer = StoryScene::create()) scene->addChild(layer);
  return scene;
}

StoryScene* StoryScene::create() { return eng::createObject<StoryScene>(); }

StoryScene::StoryScene()
    : page(0), menu(nullptr), picture(nullptr), nextPicture(nullptr), board(nullptr), caption(nullptr), ended(false) {}

StoryScene::~StoryScene() {
  eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
  for (const char* sheet : {"story/story_0.plist", "story/story_1.plist", "story/storymenu_0.plist"})
    frames.removeSpriteFramesFromFile(sheet);
}

bool StoryScene::init() {
  if (!BaseScene::init()) return false;
  setColor(eng::Color3B(0, 0, 0));
  setOpacity(255);
  setTag(kTag);
  page = 0;
  createObject();
  eng::Audio& audio = eng::Audio::instance();
  audio.stopMusic();
  audio.stopAllEffects();
  UserData* user = UserData::getInstance();
  if (user->getisSettingBackgroundSound() && !audio.isMusicPlaying()) audio.playMusic(kMusic, true);
  // Stored at once: leaving in the middle of the story counts as having seen it.
  user->setisStory(true);
  return true;
}

void StoryScene::createObject() {
  const float h = eng::Director::instance().visibleSize().height;
  MyMenuItemSprite* nextButton = MyMenuItemSprite::create(frame("button_story_nxt_001.png"),
                                                          frame("button_story_nxt_002.png"), this, &StoryScene::onNext);
  nextButton->setPositionCenter(eng::Vec2(568, 5));
  MyMenuItemSprite* skipButton = MyMenuItemSprite::create(frame("button_story_skp_001.png"),
                                                          frame("button_story_skp_002.png"), this, &StoryScene::onSkip);
  skipButton->setPositionCenter(eng::Vec2(568, h - 72));
  menu = eng::Menu::create({skipButton, nextButton});
  menu->setPosition(0, 0);
  menu->setVisible(false);

  board = frame("game_story_006.png");
  board->setAnchorPoint({0, 0});
  board->setPosition(0, 0);
  board->setVisible(false);
  caption = frame(captionOf(page));
  caption->setPosition(kCaptionCentre);
  caption->setVisible(false);

  makePictures();
  addChild(board, 2);
  addChild(caption, 2);
  addChild(menu, 2);
  runAction(
      eng::Sequence::create(eng::DelayTime::create(kCaptionDelay), eng::CallFunc::create([this] { actionBoard(); })));
}

// The next picture lies at z 0 behind the current one at z 1, so sliding the current one away
// uncovers it. Half the size as centre puts a picture's lower-left corner on the layer's origin.
void StoryScene::makePictures() {
  picture = frame(pictureOf(page));
  const eng::Size size = picture->contentSize();
  const eng::Vec2 centre(size.width / 2, size.height / 2);
  picture->setPosition(centre);
  // Past the last page the next picture repeats the last one.
  nextPicture = frame(pictureOf(page + 1));
  nextPicture->setPosition(centre);
  addChild(picture, 1);
  addChild(nextPicture, 0);
}

void StoryScene::actionBoard() {
  stopAllActions();
  board->setVisible(true);
  caption->setSpriteFrame(captionOf(page));
  caption->setAnchorPoint({0.5f, 0.5f});
  caption->setPosition(kCaptionCentre);
  caption->setVisible(true);
  runAction(eng::Sequence::create(eng::DelayTime::create(kMenuDelay), eng::CallFunc::create([this] { actionText(); })));
}

void StoryScene::actionText() {
  stopAllActions();
  actionMenu();
}

void StoryScene::actionMenu() { menu->setVisible(true); }

void StoryScene::onNext(eng::Object*) {
  if (ended) return;
  eng::Audio& audio = eng::Audio::instance();
  audio.stopAllEffects();
  // Hidden until actionMenu shows it again, so a second tap cannot start another slide on the same
  // picture.
  menu->setVisible(false);
  if (page >= kLastPage) {
    nextScene(nullptr);
    return;
  }
  // The turn to kLastPage has no slide and no page sound, and the board and old caption stay up
  // until actionBoard swaps the caption.
  if (page == kLastPage - 1) {
    onNextPage();
    return;
  }
  board->setVisible(false);
  caption->setVisible(false);
  const eng::Size size = picture->contentSize();
  if (UserData::getInstance()->getisSoundEffect()) lastEffectId = audio.playEffect(kPageSound, false, 1.0f, 0.0f, 1.0f);
  // A picture 640 wide moves its centre from 320 to -320, one full width, and ends just outside
  // the left edge. The page turns in the callback, once the slide is over.
  picture->runAction(
      eng::Sequence::create(eng::MoveTo::create(kSlideSeconds, eng::Vec2(-size.width / 2, size.height / 2)),
                            eng::CallFunc::create([this] { onNextPage(); })));
}

void StoryScene::onSkip(eng::Object*) {
  if (ended) return;
  UserData::getInstance()->setisStory(true);
  nextScene(nullptr);
}

void StoryScene::onNextPage() {
  stopAllActions();
  // Advanced before makePictures, which reads it. Both pictures are replaced: the one the slide
  // uncovered is made anew at z 1, with its successor behind it.
  page = page + 1;
  removeChild(picture, true);
  removeChild(nextPicture, true);
  makePictures();
  runAction(
      eng::Sequence::create(eng::DelayTime::create(kCaptionDelay), eng::CallFunc::create([this] { actionBoard(); })));
}

void StoryScene::actionNext() { onNext(nullptr); }

void StoryScene::onBack(eng::Object*) {}

void StoryScene::nextScene(eng::Node*) {
  // Once: the children go with the first call, and a second tap in the same frame finds none.
  ended = true;
  // Stopped before the children go, because a pending caption or menu delay would otherwise reach
  // for sprites that are gone.
  stopAllActions();
  removeAllChildren(true);
  menu = nullptr;
  picture = nextPicture = board = caption = nullptr;
  UserData* user = UserData::getInstance();
  // The map tutorial option is passed when both flags are false; either one being set is enough
  // for kOptionNone.
  const int option = user->getisTutorial() || user->getisAppLogin() ? LoadingScene::kOptionNone
                                                                    : LoadingScene::kOptionMapTutorialAfterStory;
  eng::Director::instance().replaceScene(LoadingScene::scene(LoadingScene::kTargetMap, option, 0));
}
