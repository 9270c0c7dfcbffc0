/*
 * Lays out a caption box once in init and afterwards changes only its text, looked up by number in
 * the string table.
 */
#include "UI/TutorialTextView.h"

#include "Data/DataGameSetup.h"
#include "eng/director.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

TutorialTextView* TutorialTextView::create() { return eng::createObject<TutorialTextView>(); }

TutorialTextView::TutorialTextView() : background(nullptr), captionLabel(nullptr) {}

TutorialTextView::~TutorialTextView() = default;

bool TutorialTextView::init() {
  if (!LayerView::init()) return false;
  shown = false;
  setShowTouchPriority(-149);
  setContentSize({eng::Director::instance().visibleSize().width, 383});

  background = eng::Sprite::createWithSpriteFrameName("tutorial_text_001.png");
  background->setAnchorPoint({0, 0});
  background->setPosition({38, 0});

  const eng::Size box(530, 170);
  captionLabel =
      eng::TextLabel::create("", "font.ttf", 25, box, eng::TextHAlignment::Left, eng::TextVAlignment::Center);
  captionLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
  captionLabel->setAnchorPoint({0, 0.5f});
  // The label is anchored at half its height, so y = 170 / 2 + 45 = 130 makes the box span 45 to
  // 215.
  captionLabel->setPosition({57, box.height / 2 + 45});

  addChild(background, 0);
  addChild(captionLabel, 0);
  return true;
}

void TutorialTextView::setShow(bool show) { LayerView::setShow(show); }

void TutorialTextView::setTextNum(int n) {
  // A negative n clears the caption without asking the table.
  captionLabel->setText(n >= 0 ? DataGameSetup::sharedDataGameSetup()->getString(n) : std::string());
}
