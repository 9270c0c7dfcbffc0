/*
 * Lays out one ranking row in init and refills it from a record in setDataRank, which can be
 * called repeatedly because it sets the medal, number and score anew each time. Sprites and text
 * labels are placed by their lower-left corners; only the rank number is centred on its position.
 * The medal and the number share the row's left end and are never visible together.
 */
#include "UI/ChallengeRankView.h"

#include <memory>
#include <string>

#include "Popup/DataRanking.h"
#include "Utils/Macros.h"
#include "eng/bitmap_label.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

eng::Sprite* cornerSprite(const char* frame, eng::Vec2 corner) {
  eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(frame);
  s->setAnchorPoint({0, 0});
  s->setPosition(corner);
  return s;
}

eng::TextLabel* rowLabel(float size, eng::Size box, eng::Vec2 corner) {
  eng::TextLabel* l =
      eng::TextLabel::create("", "font.ttf", size, box, eng::TextHAlignment::Left, eng::TextVAlignment::Center);
  l->setTextColor(eng::Color4B(255, 255, 255, 255));
  l->setAnchorPoint({0, 0});
  l->setPosition(corner);
  return l;
}

}  // namespace

ChallengeRankView* ChallengeRankView::create() { return eng::createObject<ChallengeRankView>(); }

ChallengeRankView::ChallengeRankView()
    : box(nullptr),
      photoFrame(nullptr),
      photo(nullptr),
      medal(nullptr),
      rankLabel(nullptr),
      nameLabel(nullptr),
      scoreLabel(nullptr) {}

ChallengeRankView::~ChallengeRankView() = default;

bool ChallengeRankView::init() {
  if (!LayerView::init()) return false;
  setContentSize({433, 87});
  box = cornerSprite("ui_rank_box_003.png", {0, 0});
  photoFrame = cornerSprite("ui_photo_003.png", {79, 20});
  photo = cornerSprite("ui_photo_001.png", {74, 15});
  medal = cornerSprite("rank_font_001.png", {13, 10});
  rankLabel = eng::BitmapLabel::create("", "fonts/font_ui_007.fnt", 0, eng::TextHAlignment::Center);
  nameLabel = rowLabel(23, {195, 26}, {140, 47});
  scoreLabel = rowLabel(30, {195, 30}, {140, 0});
  addChild(box);
  addChild(photoFrame);
  addChild(photo);
  addChild(medal);
  if (rankLabel) {
    rankLabel->setAnchorPoint({0.5f, 0.5f});
    rankLabel->setPosition({41, 49});
    addChild(rankLabel);
  }
  addChild(nameLabel);
  addChild(scoreLabel);
  setShowTouchPriority(-149);
  return true;
}

void ChallengeRankView::setShow(bool show) { LayerView::setShow(show); }

void ChallengeRankView::setDataRank(DataRanking* data) {
  if (!data) return;
  const int rank = data->getRank();
  // Rank 2 shows the medal at index 1 and no number; rank 17 hides the medal and shows "17". A
  // rank of 0 or less shows neither, as the number's text is then empty.
  const bool medalShown = rank >= 1 && rank <= 3;
  medal->setVisible(medalShown);
  if (medalShown) {
    static const char* const kMedals[] = {"rank_font_001.png", "rank_font_002.png", "rank_font_003.png"};
    medal->setSpriteFrame(kMedals[rank - 1]);
  }
  if (rankLabel) {
    rankLabel->setVisible(!medalShown);
    rankLabel->setText(rank > 3 ? std::to_string(rank) : std::string());
  }
  medal->setPosition({13, 10});

  // A record without a score object is treated as an empty string.
  const std::string digits = data->getScore() ? data->getScore()->str() : std::string();
  const int len = static_cast<int>(digits.size());
  // Bounds the grouped length: the digits, at most one comma per three digits, and the terminator.
  // Seven digits need 7 + 2 + 1 = 10 characters. The longest score still grouped has 767 digits
  // (767 + 255 + 1 = 1023); 768 would give 1025.
  if (len + len / 3 + 1 > 1024) {
    scoreLabel->setText(digits);  // a garbled score too long to group is shown as it came
  } else {
    // The returned array belongs to the caller. The array form of unique_ptr releases it with
    // delete[] at the end of this block, after setText has read it.
    std::unique_ptr<const char[]> grouped(util_add_comma_to_num(digits.c_str(), 1024));
    scoreLabel->setText(grouped.get());
  }

  const float width = photoFrame->contentSize().width;
  if (width > 0) photoFrame->setScale(51.0f / width);
  photoFrame->setContentSize({51, 51});
  photoFrame->setPosition({79, 20});
}
