// Drawing tests of the UI kit on the headless GL renderer: the shader effects, and a screenshot of
// the message dialog and the record view over a battle-sized background.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Classes/UI/UiSheet.h"
#include "Classes/UI/UiTables.h"
#include "Data/UserData.h"
#include "Shader/Shader.h"
#include "UI/RecordView.h"
#include "UI/WarningPopup.h"
#include "eng/director.h"
#include "eng/image/png_codec.h"
#include "eng/layer.h"
#include "eng/platform/egl_headless/headless_view.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/testkit/recorders.h"
#include "eng/texture_cache.h"
#include "support/drawing_test.h"

namespace {

using eng::Color4B;

// Channels within 3 of each other (GPU rounding).
::testing::AssertionResult near(Color4B got, Color4B want) {
  // The channels arrive as int, so a negative difference doesn't wrap round as it would in
  // unsigned bytes. Alpha is not compared.
  auto close = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
  if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want ("
                                       << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

// A headless 640 x 960 view (one pixel per design point) with the GL renderer.
class UiDrawingTest : public tw::DrawingTest<> {
 protected:
  // A sprite of a w x h PNG of one colour (or left half `left`, right half `right`).
  eng::Sprite* flatSprite(const std::string& file, int w, int h, Color4B left, Color4B right) {
    // Pixels are appended row by row as r, g, b, a. With an odd width the extra column gets the
    // right-hand colour, because w / 2 rounds down.
    eng::Image img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Color4B c = x < w / 2 ? left : right;
        img.pixels.insert(img.pixels.end(), {c.r, c.g, c.b, c.a});
      }
    // The picture is written as a resource first because the sprite is created from a file name.
    env.writeResource(file, *eng::encodePng(img));
    return eng::Sprite::create(file);
  }
  eng::Scene* run(eng::Node* node) {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(node);
    env.runScene(scene);
    return scene;
  }
};

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kClear{0, 0, 0, 0};

TEST_F(UiDrawingTest, BlueAndGreyEffectsRecolourASpriteAndRemoveColorUndoesThem) {
  env.useProjectResources();
  eng::Sprite* sprite = flatSprite("red.png", 100, 100, kRed, kRed);
  // This is the middle of the 640 x 960 view, so the pixel sampled in each step lies well inside
  // the sprite.
  sprite->setPosition({320, 480});
  run(sprite);
  EXPECT_TRUE(near(pixelAt(frame(), {320, 480}), kRed));
  Shader::addBlue(sprite);
  EXPECT_TRUE(near(pixelAt(frame(), {320, 480}), {28, 28, 255, 255}));  // g = 0.1: (g / 0.9, g / 0.9, g / 0.1)
  Shader::removeColor(sprite);
  EXPECT_TRUE(near(pixelAt(frame(), {320, 480}), kRed));
  Shader::addGray(sprite);
  EXPECT_TRUE(near(pixelAt(frame(), {320, 480}), {76, 76, 76, 255}));  // 0.299 of full red
  // The cloud effect goes straight on top of the grey one, so the last removeColor also shows that
  // a single call is enough to get back to plain red.
  Shader::setCloud(sprite);
  const eng::Image clouds = frame();
  // The cloud pattern has no single expected colour, so it is enough that the pixel is no longer
  // red and that no GL error was logged.
  EXPECT_FALSE(near(pixelAt(clouds, {320, 480}), kRed));
  EXPECT_EQ(env.logCount("OpenGL error"), 0);
  Shader::removeColor(sprite);
  EXPECT_TRUE(near(pixelAt(frame(), {320, 480}), kRed));
}

TEST_F(UiDrawingTest, AMaskedSpriteShowsTheTextureOnlyWhereTheMaskIsOpaque) {
  // Neither sprite is ever added to a node, so these pointers hold the references that keep them
  // alive while the scene runs and the mask is applied.
  eng::Ptr<eng::Sprite> texture(flatSprite("green.png", 100, 100, kGreen, kGreen));
  eng::Ptr<eng::Sprite> mask(flatSprite("mask.png", 100, 100, {255, 255, 255, 255}, kClear));
  // The mask's place is read in the texture sprite's own space: here both cover (0, 0, 100, 100).
  texture->setPosition({50, 50});
  mask->setPosition({50, 50});
  eng::Node* holder = eng::Node::create();
  run(holder);
  eng::Sprite* masked = Shader::maskedSpriteWithSprite(texture.get(), mask.get());
  ASSERT_NE(masked, nullptr);
  // Building the masked sprite must not move the source, and the result takes over its position
  // and size.
  EXPECT_EQ(texture->position(), eng::Vec2(50, 50));
  EXPECT_EQ(masked->position(), eng::Vec2(50, 50));
  EXPECT_EQ(masked->contentSize(), eng::Size(100, 100));
  holder->addChild(masked);
  const eng::Image f = frame();
  // The mask is opaque for x below 50 and clear from there on. So x 20 shows the green texture,
  // while x 80 shows the black background.
  EXPECT_TRUE(near(pixelAt(f, {20, 50}), kGreen));
  EXPECT_TRUE(near(pixelAt(f, {80, 50}), {0, 0, 0, 255}));
}

TEST_F(UiDrawingTest, TheDialogAndTheRecordViewAreLaidOutOverABattleScreen) {
  env.useProjectResources();
  // The shared font, so that the texts are drawn too.
  std::ifstream dejavu("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  if (dejavu) env.writeResource("font.ttf", std::string(std::istreambuf_iterator<char>(dejavu), {}));
  tw::ui::writeStrings(env, {{155, "No record yet"}, {34, "Use the repair item?"}});
  // Each sheet frame gets a flat colour of its own, so one sampled pixel tells which frame was
  // drawn there.
  const Color4B panel{230, 200, 150, 255}, yes{60, 170, 60, 255}, no{200, 60, 60, 255}, box1{40, 60, 140, 255},
      box2{80, 110, 200, 255}, box3{20, 30, 70, 255}, tab1{240, 170, 40, 255}, tab4{250, 230, 120, 255};
  eng::testkit::loadDrawnSheet(env, "ui_test",
                               tw::ui::uiSheetFrames({{"ui_shop_box_pop_001.png", panel},
                                                      {"ui_button_yes_001.png", yes},
                                                      {"ui_button_no_001.png", no},
                                                      {"ui_record_box_001.png", box1},
                                                      {"ui_record_box_002.png", box2},
                                                      {"ui_record_box_003.png", box3},
                                                      {"ui_button_record_001.png", tab1},
                                                      {"ui_button_record_004.png", tab4}}));
  // Index 11 holds the score of stage 12, the stage given to the record view below, so its best
  // score has something to show.
  UserData::getInstance()->setStageScore(11, 1234567);

  eng::Scene* scene = eng::Scene::create();
  eng::ColorLayer* battle = eng::ColorLayer::create({30, 90, 50, 255}, 640, 960);
  scene->addChild(battle);
  WarningPopup* dialog = WarningPopup::create();
  dialog->setVisible(false);
  // The z orders put the dialog over the battle layer and the record view over both, so the record
  // box is sampled without the dialog covering it.
  scene->addChild(dialog, 1);
  RecordView* record = RecordView::create();
  scene->addChild(record, 2);
  env.runScene(scene);
  // In this mode the dialog has its yes and no buttons and no close button, as the samples further
  // down confirm.
  dialog->setOkButton(true);
  dialog->setText("Use the repair item?");
  dialog->setShow(true, true);
  record->setSatgeNo(12, 98765);
  record->setShow(true);
  env.stepSeconds(0.5);
  const eng::Image shot = frame();

  // The picture is saved before the colours are compared, so it is there to look at when one of
  // them is wrong.
  ASSERT_TRUE(screen->save(env, "uikit_dialog_record.png"));

  struct Spot {
    const char* what;
    eng::Vec2 at;
    Color4B color;
  };
  // The dimmed background is half of the battle colour: (30, 90, 50) becomes (15, 45, 25). The two
  // tab samples are tab centres: corners at x 332 and 441 and y 202, plus (52, 26), give (384,
  // 228) and (493, 228). The second tab is not selected, so it is the overlay's colour that shows
  // there.
  const Spot spots[] = {
      {"battle screen, dimmed by the dialog", {10, 900}, {15, 45, 25, 255}},
      {"dialog panel", {40, 330}, panel},
      {"dialog panel's far corner", {612, 645}, panel},
      {"yes button", {429, 395}, yes},
      {"no button", {216, 395}, no},
      {"close button hidden: panel there", {573, 607}, panel},
      {"record box", {60, 10}, box1},
      {"record title strip", {150, 228}, box2},
      {"table frame", {99, 45}, box3},
      {"first tab, selected", {384, 228}, tab1},
      {"second tab, shown by its overlay", {493, 228}, tab4},
  };
  for (const Spot& s : spots) EXPECT_TRUE(near(pixelAt(shot, s.at), s.color)) << s.what;
  // The best score is written in white across the middle of the record box.
  int white = 0;
  // The scan covers the 500 points of the label's width, x 70 to 569, and 130 rows, 65,000 pixels
  // in all. None of the flat colours above has all three channels over 200, so the pixels counted
  // come from the text, including nearly white ones at the edges of the glyphs.
  for (int x = 70; x < 570; ++x)
    for (int y = 60; y < 190; ++y)
      if (const Color4B c = pixelAt(shot, {float(x), float(y)}); c.r > 200 && c.g > 200 && c.b > 200) ++white;
  EXPECT_GT(white, 500);
}

}  // namespace
