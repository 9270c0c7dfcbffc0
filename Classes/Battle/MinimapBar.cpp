#include "Battle/MinimapBar.h"

#include "Data/DataGameSetup.h"
#include "Data/DataStage.h"
#include "Data/TableLookup.h"
#include "eng/object_array.h"
#include "eng/sprite.h"

namespace {
constexpr int kTrackBottom = 26;
constexpr int kTrackHeight = 416;
}  // namespace

MinimapBar* MinimapBar::create() {
  auto* bar = new MinimapBar();
  if (!bar->init()) {
    delete bar;
    return nullptr;
  }
  bar->autorelease();
  return bar;
}

MinimapBar::MinimapBar()
    : stageData(nullptr), maxTurn(0), currentTurn(0), pixelsPerTurn(0), back(nullptr), iconsMade(false) {}

MinimapBar::~MinimapBar() { dropIcons(); }

bool MinimapBar::init() {
  if (!eng::ColorLayer::init()) return false;
  setColor(eng::Color3B(0, 0, 0));
  setOpacity(0);
  back = eng::Sprite::createWithSpriteFrameName("m_game_battle_lbar_001.png");
  back->setAnchorPoint(eng::Vec2(0, 0));
  back->setPosition(0, 0);
  addChild(back, 0);
  return true;
}

void MinimapBar::dropIcons() {
  for (const eng::Ptr<eng::Sprite>& icon : icons) icon->removeFromParent(true);
  icons.clear();
}

float MinimapBar::iconY(int spawnTurn) const {
  return static_cast<float>(kTrackHeight) - pixelsPerTurn * static_cast<float>(spawnTurn - currentTurn - 1) +
         static_cast<float>(kTrackBottom);
}

void MinimapBar::showEnemy() {
  // Integer division: 18 points a turn for 22 turns. A gauge told to show no turn shows none.
  pixelsPerTurn = maxTurn >= 1 ? static_cast<float>(kTrackHeight / maxTurn) : 0.0f;
  dropIcons();
  iconsMade = true;
  if (!stageData || maxTurn < 1) return;
  const Json::Value& monsters = DataGameSetup::sharedDataGameSetup()->enemyData;
  const std::size_t n = stageData->count();
  for (std::size_t i = 0; i < n; ++i) {
    auto* row = stageData->atAs<DataStage>(i);
    if (!row || row->spawnTurn <= currentTurn) continue;
    const int monsterClass = TableLookup::intOf(TableLookup::row(monsters, row->monsterNo - 1), "DATAENEMY_CLASS");
    eng::Sprite* icon = makeEnemyIcon(monsterClass, i + 1 == n);
    icon->setPosition(contentSize().width / 2 + 8, iconY(row->spawnTurn));
    icon->setTag(row->spawnTurn);
    icons.emplace_back(icon);
  }
}

eng::Sprite* MinimapBar::makeEnemyIcon(int, bool last) {
  // Every class shares the two frames.
  eng::Sprite* icon =
      eng::Sprite::createWithSpriteFrameName(last ? "m_game_battle_lbar_003.png" : "m_game_battle_lbar_002.png");
  icon->setAnchorPoint(eng::Vec2(0.5f, 1));
  return icon;
}

void MinimapBar::update(float) {
  if (!iconsMade) return;
  currentTurn = DataGameSetup::sharedDataGameSetup()->getCURRENT_TURN();
  std::vector<eng::Ptr<eng::Sprite>> kept;
  kept.reserve(icons.size());
  for (eng::Ptr<eng::Sprite>& icon : icons) {
    const int t = icon->tag();
    if (t <= currentTurn) {
      icon->removeFromParent(true);
      continue;
    }
    if (t <= currentTurn + maxTurn) {
      icon->setPosition(contentSize().width / 2 + 8, iconY(t));
      if (!icon->parent()) addChild(icon.get(), 0);
    }
    kept.push_back(std::move(icon));
  }
  icons = std::move(kept);
}
