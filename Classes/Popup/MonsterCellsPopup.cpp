#include "Popup/MonsterCellsPopup.h"

#include <string>

#include "UI/MonsterBookView.h"
#include "eng/object_array.h"
#include "eng/sprite_frame_cache.h"

MonsterCellsPopup::MonsterCellsPopup() : cells(eng::ObjectArray::create()), cellLayer(nullptr), scrollView(nullptr) {}

MonsterCellsPopup::~MonsterCellsPopup() {
  if (scrollView) scrollView->setDelegate(nullptr);
}

void MonsterCellsPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  if (show) {
    setMonsterData();
    return;
  }
  // The view goes with the children; it must not report to this popup any more.
  if (scrollView) scrollView->setDelegate(nullptr);
  scrollView = nullptr;
  cellLayer = nullptr;
  removeAllChildren();
  removeFromParent();
}

void MonsterCellsPopup::setMonsterData() {
  for (std::size_t i = 0; i < cells->count(); ++i) {
    if (auto* cell = cells->atAs<MonsterBookView>(i)) cell->setUpdata();
  }
}

void MonsterCellsPopup::makeCellView(eng::Size contentSize, eng::Size viewSize, eng::ScrollView::Direction direction,
                                     eng::Vec2 corner) {
  // The monsters' pictures live in the battle's sheets, which the loading scene lets go on the way
  // to the map: they are taken back here (a sheet still held costs nothing).
  for (int sheet = 0; sheet < kMonsterSheets; ++sheet)
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("Game/monster_" + std::to_string(sheet) + ".plist");
  cellLayer = eng::Layer::create();
  cellLayer->setContentSize(contentSize);
  scrollView = eng::ScrollView::create(viewSize, cellLayer);
  scrollView->setDirection(direction);
  scrollView->setBounceable(false);
  scrollView->setDelegate(this);
  scrollView->setPosition(corner);
}

MonsterBookView* MonsterCellsPopup::addCell(int monster) {
  MonsterBookView* cell = MonsterBookView::create();
  if (!cell) return nullptr;
  cell->setMonsterData(monster);
  cells->add(cell);
  cellLayer->addChild(cell);
  return cell;
}
