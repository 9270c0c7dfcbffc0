// A scroll view with a table.
//
// A table view of forty rows shows a list of 560 x 600 points. Only the rows in view exist: the
// data source is asked for a cell whenever a row comes into view and takes its cells from the
// reuse queue once the first screenful has been made. A drag scrolls the list (and is no tap), the
// release lets it glide to a stop, and a tap on a row tells the delegate which row it was.
#include <cstdio>
#include <string>

#include "eng/layer.h"
#include "eng/scene.h"
#include "eng/text_label.h"
#include "eng/widgets/table_view.h"
#include "examples/example_stage.h"

namespace {

using eng::Vec2;

constexpr std::size_t kRows = 40;
constexpr eng::Size kRowSize{560, 100};
constexpr int kBackgroundTag = 1;
constexpr int kLabelTag = 2;

// The table's data source and delegate in one: rows "Row 0" to "Row 39" in two shades.
class Rows : public eng::TableViewDataSource, public eng::TableViewDelegate {
 public:
  Rows() : cellsMade(0), tapped(eng::TableViewCell::kNoIndex) {}

  std::size_t numberOfCellsInTableView(eng::TableView*) override { return kRows; }
  eng::Size cellSizeForTable(eng::TableView*) override { return kRowSize; }

  eng::TableViewCell* tableCellAtIndex(eng::TableView* table, std::size_t idx) override {
    eng::TableViewCell* cell = table->dequeueCell();
    if (!cell) {
      // A new cell: its content is made once, then only its text changes.
      ++cellsMade;
      cell = eng::TableViewCell::create();
      cell->addChild(eng::ColorLayer::create({0, 0, 0, 255}, kRowSize.width, kRowSize.height - 4), 0, kBackgroundTag);
      eng::TextLabel* label = eng::TextLabel::create("", "Arial", 40);
      label->setPosition(kRowSize.width / 2, kRowSize.height / 2);
      cell->addChild(label, 1, kLabelTag);
    }
    const std::uint8_t shade = idx % 2 ? 70 : 110;
    auto* background = static_cast<eng::ColorLayer*>(cell->getChildByTag(kBackgroundTag));
    background->setColor({shade, shade, static_cast<std::uint8_t>(shade + 60)});
    static_cast<eng::TextLabel*>(cell->getChildByTag(kLabelTag))->setText("Row " + std::to_string(idx));
    return cell;
  }

  void tableCellTouched(eng::TableView*, eng::TableViewCell* cell) override {
    tapped = cell->idx();
    std::printf("tapped row %zu\n", tapped);
    // The tapped row turns orange.
    static_cast<eng::ColorLayer*>(cell->getChildByTag(kBackgroundTag))->setColor({230, 130, 30});
  }

  int cellsMade;
  std::size_t tapped;
};

}  // namespace

int main(int argc, char** argv) {
  example::ExampleStage stage;
  Rows rows;

  eng::Scene* scene = eng::Scene::create();
  scene->addChild(eng::ColorLayer::create({25, 25, 30, 255}));
  eng::TableView* table = eng::TableView::create(&rows, {kRowSize.width, 600});
  table->setDirection(eng::ScrollView::Direction::Vertical);
  table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TopDown);  // row 0 at the top
  table->setDelegate(&rows);
  table->setPosition(40, 180);
  scene->addChild(table);
  stage.run(scene);

  auto report = [&](const char* when) {
    std::printf("%-22s offset y %7.1f, rows in view %zu (first %zu), cells made %d, reusable %zu\n", when,
                table->contentOffset().y, table->cellsInUse().size(), table->cellsInUse().front()->idx(),
                rows.cellsMade, table->reusableCellCount());
  };
  report("first screen:");

  // Up by 500 points over ten frames, then let go: the list glides on and slows to a stop.
  const float before = table->contentOffset().y;
  stage.drag({320, 250}, {320, 750}, 10);
  report("released:");
  stage.step(120);
  report("at rest:");
  stage.expect(!table->isScrolling(), "the glide has ended");
  stage.expect(table->contentOffset().y > before + 500, "the list moved up by more than the drag");
  stage.expect(rows.tapped == eng::TableViewCell::kNoIndex, "a drag is no tap");
  stage.expect(rows.cellsMade <= 8, "cells are reused: at most a screenful and one more made");

  // A tap on the row at the middle of the view.
  const Vec2 middle{320, 480};
  stage.tap(middle);
  eng::TableViewCell* hit = rows.tapped == eng::TableViewCell::kNoIndex ? nullptr : table->cellAtIndex(rows.tapped);
  stage.expect(hit != nullptr, "the tap reached a row in view");
  if (hit) {
    const Vec2 local = hit->convertToNodeSpace(middle);
    stage.expect(local.y >= 0 && local.y <= kRowSize.height, "the tapped row is the one under the finger");
  }

  stage.save(example::pngPath(argc, argv, "scroll_table"));
  return stage.result();
}
