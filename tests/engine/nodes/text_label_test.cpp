/*
 * Checks how a text label measures, wraps, aligns and outlines its text and which font file it
 * ends up with. Expected sizes come mostly from comparing labels with each other, because exact
 * glyph widths depend on the installed font. The measure helper supplies those reference sizes
 * from a label without a box, and boxed labels are also checked line by line through their layout.
 * Font problems are observed through the log kept by the test environment, which has to stay empty
 * in the good cases.
 */
#include "eng/text_label.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "eng/scene.h"
#include "eng/testkit/node_search.h"
#include "support/engine_test.h"

namespace {

using eng::Size;
using eng::TextHAlignment;
using eng::TextLabel;
using eng::TextVAlignment;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Binary mode keeps the font's bytes unchanged. A path that cannot be opened gives an empty
// string, not an error.
std::string fileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class TextLabelTest : public tw::EngineTest {
 protected:
  // Skipping here keeps the test body from running, so a machine without the font reports a skip
  // and not a row of wrong sizes.
  void SetUp() override {
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  }
  // No box is given, so the result is the size of the text itself at the given font size.
  static Size measure(const std::string& text, float size = 20) {
    return TextLabel::create(text, kDejaVu, size)->contentSize();
  }
};

TEST_F(TextLabelTest, AFittedLabelMeasuresItsText) {
  // Each text is a prefix of the next, so the width has to grow with every letter while the height
  // stays that of one line.
  Size a = measure("W");
  Size ab = measure("Wo");
  Size abc = measure("Wor");
  EXPECT_GT(a.width, 0);
  EXPECT_GT(ab.width, a.width);
  EXPECT_GT(abc.width, ab.width);
  EXPECT_EQ(a.height, ab.height);
  EXPECT_GE(a.height, 20);  // a line is at least the font size tall

  // Twice the font size should give about twice the size; the factor 1.8 leaves a tenth for
  // rounding in the font's metrics.
  Size big = measure("Wor", 40);
  EXPECT_GT(big.width, 1.8f * abc.width);
  EXPECT_GT(big.height, 1.8f * abc.height);

  // Lines break at '\n' only; the widest line sets the width.
  Size two = measure("Wor\nW");
  EXPECT_EQ(two.width, abc.width);
  EXPECT_NEAR(two.height, 2 * abc.height, 1.0f);
  // Empty text has no line at all, so its height is 0 and not one line height.
  EXPECT_EQ(measure("").width, 0);
  EXPECT_EQ(measure("").height, 0);

  TextLabel* label = TextLabel::create("Wor", kDejaVu, 20);
  EXPECT_EQ(label->anchorPoint(), eng::Vec2(0.5f, 0.5f));
  // Changing the text has to measure again: the result equals that of a label created with "W"
  // from the start.
  label->setText("W");
  EXPECT_EQ(label->contentSize(), a);
  EXPECT_TRUE(env.logLines().empty());
}

TEST_F(TextLabelTest, ABoxWrapsTheTextAndIsTheContentSize) {
  const std::string text = "the quick brown fox jumps over the lazy dog";
  const float oneLine = measure(text).width;
  // The text has to be wider than the box, or nothing would wrap and the checks below would prove
  // nothing.
  ASSERT_GT(oneLine, 150);

  TextLabel* boxed = TextLabel::create(text, kDejaVu, 20, {150, 200}, TextHAlignment::Center, TextVAlignment::Center);
  EXPECT_EQ(boxed->contentSize(), Size(150, 200));
  ASSERT_GE(boxed->layout().lines.size(), 3u);
  // A line's width leaves out its trailing spaces, so the limit holds even where the space at the
  // break would stick out.
  for (const eng::LaidLine& line : boxed->layout().lines) EXPECT_LE(line.width, 150);

  // A width with height 0 wraps and fits the height.
  TextLabel* tall = TextLabel::create(text, kDejaVu, 20, {150, 0});
  EXPECT_EQ(tall->contentSize().width, 150);
  // The number of lines is taken from the label, so the check holds wherever the font makes the
  // breaks fall.
  EXPECT_NEAR(tall->contentSize().height, measure("W").height * static_cast<float>(tall->layout().lines.size()), 1.0f);

  // A word wider than the box breaks between its letters.
  TextLabel* narrow = TextLabel::create("WWWWWWWW", kDejaVu, 20, {40, 0});
  EXPECT_GE(narrow->layout().lines.size(), 3u);
  for (const eng::LaidLine& line : narrow->layout().lines) EXPECT_LE(line.width, 40);
}

TEST_F(TextLabelTest, AlignmentPlacesTheLinesWithoutChangingTheSize) {
  struct Case {
    TextHAlignment h;
    TextVAlignment v;
  };
  // The cases move along both axes together: index 0 is left and top, 1 the centre, 2 right and
  // bottom.
  const Case cases[] = {{TextHAlignment::Left, TextVAlignment::Top},
                        {TextHAlignment::Center, TextVAlignment::Center},
                        {TextHAlignment::Right, TextVAlignment::Bottom}};
  const float width = measure("Wor").width;
  float xs[3], tops[3];
  for (int i = 0; i < 3; ++i) {
    TextLabel* l = TextLabel::create("Wor", kDejaVu, 20, {200, 100}, cases[i].h, cases[i].v);
    EXPECT_EQ(l->contentSize(), Size(200, 100));
    // The first line is read next, so a wrong count has to stop the test here.
    ASSERT_EQ(l->layout().lines.size(), 1u);
    xs[i] = l->layout().lines[0].x;
    tops[i] = l->layout().lines[0].top;
  }
  EXPECT_EQ(xs[0], 0);
  EXPECT_NEAR(xs[2], 200 - width, 1.0f);
  EXPECT_NEAR(xs[1], (200 - width) / 2, 1.0f);
  // Tops are measured upwards from the bottom of the box: a line at the top of a box 100 high has
  // top 100, and lower lines have smaller values.
  EXPECT_EQ(tops[0], 100);
  EXPECT_GT(tops[0], tops[1]);
  EXPECT_GT(tops[1], tops[2]);

  TextLabel* fitted = TextLabel::create("Wor", kDejaVu, 20);
  const Size before = fitted->contentSize();
  // A label without a box has no spare room to move its text in, so alignment must leave its size
  // alone.
  fitted->setHorizontalAlignment(TextHAlignment::Right);
  fitted->setVerticalAlignment(TextVAlignment::Bottom);
  EXPECT_EQ(fitted->contentSize(), before);
}

TEST_F(TextLabelTest, AnOutlineWidensAFittedLabelOnEverySide) {
  TextLabel* l = TextLabel::create("12", kDejaVu, 17);
  const Size plain = l->contentSize();
  l->enableOutline({0, 0, 0, 255}, 2);
  // The outline is added on both sides of each axis: 2 + 2 = 4 more in width and in height.
  EXPECT_EQ(l->contentSize(), Size(plain.width + 4, plain.height + 4));
  EXPECT_EQ(l->outlineWidth(), 2);
  l->disableOutline();
  EXPECT_EQ(l->contentSize(), plain);
  l->setTextColor({59, 35, 13, 255});
  EXPECT_EQ(l->textColor(), eng::Color4B(59, 35, 13, 255));
}

TEST_F(TextLabelTest, AMissingFontFileLogsOnceAndMeasuresNothing) {
  TextLabel* a = TextLabel::create("hello", "fonts/none.ttf", 20);
  // Same path, other size: the failure is logged once for the path, not once for each label or
  // font size.
  TextLabel* b = TextLabel::create("again", "fonts/none.ttf", 30);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->contentSize(), Size(0, 0));
  EXPECT_EQ(b->contentSize(), Size(0, 0));
  EXPECT_TRUE(a->fontPath().empty());
  EXPECT_EQ(env.logCount("none.ttf"), 1);
  EXPECT_EQ(env.logLines().size(), 1u);

  // A file that exists but cannot be read as a font ends the same way: a label of size 0 and one
  // log line.
  env.writeResource("fonts/broken.ttf", "not a font");
  EXPECT_EQ(TextLabel::create("x", "fonts/broken.ttf", 20)->contentSize(), Size(0, 0));
  EXPECT_EQ(env.logCount("broken.ttf"), 1);
}

TEST_F(TextLabelTest, ASystemFontNameUsesTheShippedFontOrTheSystemFace) {
  TextLabel* plain = TextLabel::create("Wor", "Arial", 20);
  EXPECT_TRUE(plain->usesSystemFont());
  EXPECT_EQ(plain->fontPath(), kDejaVu);
  EXPECT_EQ(plain->contentSize(), measure("Wor"));

  // The shipped font is written only after the first label was checked, since from here on it
  // takes precedence over the system face. The name is matched without regard to case.
  env.writeResource("font.ttf", fileBytes(kDejaVuBold));
  TextLabel* shipped = TextLabel::create("Wor", "arial", 20);
  EXPECT_EQ(shipped->fontPath(), env.resourceRoot() + "font.ttf");
  EXPECT_TRUE(env.logLines().empty());
}

TEST_F(TextLabelTest, TheSystemFontSizeLeavesALabelOfAFontFileAsItIs) {
  TextLabel* file = TextLabel::create("Wor", kDejaVu, 27);
  const Size before = file->contentSize();
  // This setter acts only on labels created from a font name; for a label of a font file it
  // changes neither the size nor the measurement.
  file->setSystemFontSize(40);
  EXPECT_EQ(file->contentSize(), before);
  EXPECT_EQ(file->fontSize(), 27);
  file->setFontSize(40);
  EXPECT_GT(file->contentSize().width, before.width);

  TextLabel* system = TextLabel::create("Wor", "Arial", 27);
  const Size sysBefore = system->contentSize();
  system->setSystemFontSize(40);
  EXPECT_GT(system->contentSize().width, sysBefore.width);
  EXPECT_EQ(system->fontSize(), 40);
}

TEST_F(TextLabelTest, TheTestKitFindsLabelsByText) {
  eng::Scene* scene = eng::Scene::create();
  TextLabel* a = TextLabel::create("now loading...", kDejaVu, 35);
  scene->addChild(a);
  env.runScene(scene);
  EXPECT_EQ(eng::testkit::findLabelByText(scene, "now loading..."), a);
  // The whole text has to match; the beginning of a label's text finds nothing.
  EXPECT_EQ(eng::testkit::findLabelByText(scene, "now"), nullptr);
}

}  // namespace
