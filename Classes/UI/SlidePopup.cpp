/*
 * Moves a panel between a closed and an open x and swaps its tab's images to match. The owner
 * gives the image pattern and the direction before the two x values, because setStartEndX reads
 * the tab's width and the direction to place the tab. A tap reaches onShow, which flips the state
 * through setShow and then tells the delegate. The panel itself first moves when setShow runs;
 * setStartEndX places only its children.
 */
#include "UI/SlidePopup.h"

#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "Utils/TableFormat.h"
#include "eng/actions/actions.h"
#include "eng/menu.h"
#include "eng/sprite.h"

SlidePopup* SlidePopup::create() { return eng::createObject<SlidePopup>(); }

SlidePopup::SlidePopup()
    : delegate(nullptr),
      open(false),
      direction(0),
      startX(0),
      endX(0),
      imagePattern(nullptr),
      background(nullptr),
      tabButton(nullptr),
      tabMenu(nullptr),
      slide_() {}

SlidePopup::~SlidePopup() { removeAllChildren(true); }

void SlidePopup::onEnter() { eng::ColorLayer::onEnter(); }

void SlidePopup::onExit() { eng::ColorLayer::onExit(); }

bool SlidePopup::init() {
  if (!eng::ColorLayer::init()) return false;
  open = false;
  direction = 0;
  tabButton = MyMenuItemSprite::create(nullptr, nullptr, this, &SlidePopup::onShow);
  tabButton->setAnchorPoint({0, 0});
  tabButton->setPosition({0, 0});
  tabMenu = eng::Menu::create({tabButton});
  tabMenu->setPosition({0, 0});
  addChild(tabMenu, 1);
  return true;
}

void SlidePopup::setImgPath(const char* pattern) {
  imagePattern = pattern;
  background = eng::Sprite::createWithSpriteFrameName(TableFormat::withInt(pattern ? pattern : "", 3));
  background->setAnchorPoint({0, 0});
  background->setPosition({0, 0});
  addChild(background, 0);
  setTabImages(1, 2);
  tabButton->setAnchorPoint({0.5f, 0.5f});
  tabButton->setPositionCenter({0, 0});
  setContentSize(background->contentSize());
}

void SlidePopup::setStartEndX(float startX, float endX) {
  this->startX = startX;
  this->endX = endX;
  const float tabWidth = tabButton->contentSize().width;
  if (direction == 0) {
    if (background) background->setPositionX(0);
    // Cancels the closed offset in the panel's own space: startX -500 and a tab 60 wide give 530,
    // so the closed tab's centre lies at 30 in the parent and its left edge at 0.
    tabButton->setPositionX(tabWidth / 2 - startX);
  } else if (direction == 1) {
    if (background) background->setPositionX(-1);
    tabButton->setPositionX(tabWidth / 2);
  }
}

void SlidePopup::setShow(bool open) {
  this->open = open;
  setTabImages(open ? 4 : 1, open ? 5 : 2);
  // A new slide replaces the running one, so the panel always ends at startX or endX.
  if (slide_) stopAction(slide_.get());
  // The Ptr keeps the action alive after it ends, so the pointer handed to stopAction next time is
  // still valid.
  slide_ = runAction(eng::MoveTo::create(kSlideSeconds, {open ? endX : startX, positionY()}));
}

void SlidePopup::onShow(eng::Object*) {
  UiSound::playButton();
  setShow(!open);
  // setShow has already changed open, so the delegate gets the new state.
  if (delegate) delegate->onShow(this, open);
}

void SlidePopup::setEnable(bool enabled) { tabButton->setEnabled(enabled); }

void SlidePopup::setTabImages(int normal, int pressed) {
  const std::string pattern = imagePattern ? imagePattern : "";
  tabButton->setNormalImage(eng::Sprite::createWithSpriteFrameName(TableFormat::withInt(pattern, normal)));
  tabButton->setSelectedImage(eng::Sprite::createWithSpriteFrameName(TableFormat::withInt(pattern, pressed)));
  tabButton->setDisabledImage(eng::Sprite::createWithSpriteFrameName(TableFormat::withInt(pattern, normal)));
}
