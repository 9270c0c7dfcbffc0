/*
 * Fills a monster book card in two stages. init builds the locked look, and setData replaces
 * picture, kill count and reward once the player has a kill of that monster. setMonsterData stores
 * the number and runs setData; setUpdata runs it again for the stored number. Kill counts come
 * from the user data, and everything else from the monster's row in the enemy table.
 */
#include "UI/MonsterBookView.h"

#include "Data/DataGameSetup.h"
#include "Data/TableLookup.h"
#include "Data/UserData.h"
#include "Utils/TableFormat.h"
#include "eng/actions/actions.h"
#include "eng/log.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

// Shared by init and setData, so the placeholder and the real picture sit at the same point.
const eng::Vec2 kPicturePlace(68, 122);

eng::TextLabel* cardLabel(const std::string& text, eng::Vec2 corner) {
  eng::TextLabel* l =
      eng::TextLabel::create(text, "font.ttf", 15, {113, 17}, eng::TextHAlignment::Left, eng::TextVAlignment::Top);
  l->setTextColor(eng::Color4B(49, 33, 13, 255));
  l->setAnchorPoint({0, 0});
  l->setPosition(corner);
  return l;
}

std::string killText(int kills) {
  return TableFormat::withInt(DataGameSetup::sharedDataGameSetup()->getString(82), kills);
}

}  // namespace

MonsterBookView* MonsterBookView::create() { return eng::createObject<MonsterBookView>(); }

MonsterBookView::MonsterBookView()
    : monsterNumber(-1), frame(nullptr), picture(nullptr), coin(nullptr), killLabel(nullptr), rewardLabel(nullptr) {}

MonsterBookView::~MonsterBookView() { eng::log("~MonsterBookView"); }

bool MonsterBookView::init() {
  if (!eng::ColorLayer::init()) return false;
  monsterNumber = -1;
  frame = eng::Sprite::createWithSpriteFrameName("UI_dic_box_002.png");
  const eng::Size fs = frame->contentSize();
  // Half the frame's size puts its lower-left corner on the card's origin, from which the
  // corner-anchored coin and labels are also measured.
  frame->setPosition({fs.width / 2, fs.height / 2});
  picture = eng::Sprite::createWithSpriteFrameName("UI_dic_box_003.png");
  picture->setPosition(kPicturePlace);
  coin = eng::Sprite::createWithSpriteFrameName("ui_book_coin_001.png");
  coin->setAnchorPoint({0, 0});
  coin->setPosition({11, 34});
  killLabel = cardLabel(killText(0), {12, 15});
  rewardLabel = cardLabel("+???", {32, 34});
  addChild(frame, 0);
  addChild(picture, 0);
  addChild(coin, 0);
  addChild(killLabel, 0);
  addChild(rewardLabel, 0);
  return true;
}

void MonsterBookView::setMonsterData(int number) {
  monsterNumber = number;
  setData();
}

void MonsterBookView::setUpdata() { setData(); }

void MonsterBookView::setAction(float delay) {
  // The card is invisible at scale 0 during the delay, so giving cards growing delays makes them
  // pop in one after another.
  setScale(0);
  runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::ScaleTo::create(0.25f, 0.7f),
                                  eng::ScaleTo::create(0.1f, 0.6f)));
}

void MonsterBookView::setData() {
  // A card with no monster yet has number -1 and stays locked, even if setUpdata is called.
  if (monsterNumber < 0) return;
  UserData* user = UserData::getInstance();
  int kills = user->getKillMonster(monsterNumber);
  // With 2 kills of monster 43 and 3 of monster 55, the card of 43 shows 5; the card of 55 still
  // shows its own 3.
  if (monsterNumber == 43) kills += user->getKillMonster(kSharedKillsMonster);
  // Leaving here touches no node: a new card stays locked, and a filled one keeps its last
  // contents.
  if (kills < 1) return;

  killLabel->setText(killText(kills));
  // Monster numbers start at 1 and table rows at 0, so monster 43 reads row 42.
  const Json::Value& row = TableLookup::row(DataGameSetup::sharedDataGameSetup()->enemyData, monsterNumber - 1);
  // A missing frame leaves the sprite as it was: the placeholder picture stays.
  picture->setSpriteFrame(TableFormat::withInt(TableLookup::textOf(row, "IMG_FORMAT"), 1));
  picture->setPosition(kPicturePlace);
  if (TableLookup::intOf(row, "DATAENEMY_CLASS") == 4) {
    const float height = picture->contentSize().height;
    // Pictures of this class are brought to a height of 150 in either direction: 300 gives scale
    // 0.5, 100 gives 1.5. The height test avoids a division by zero.
    if (height > 0) picture->setScale(150.0f / height);
  }
  rewardLabel->setText("+" + std::to_string(TableLookup::intOf(row, "DATAENEMY_COLLECT")));
}
